/*
 * Turns JSON text into a tree of views and wires it to the screen that owns it. The loader picks a
 * file for the device and reads it, the text is parsed, and a builder then walks the nodes
 * recursively, creating a view, applying its settings, adding its children and finally connecting
 * it. A path such as "view.subviews[2]" travels down with the walk so that an error can say where
 * it arose. Faults in the file end the build with an exception, whereas an action the screen lacks
 * is just logged.
 */
#include "InterfaceLoader.h"

#include "Application.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>

namespace platform {

namespace {

using nlohmann::json;

// Bounds the recursion in build(), and so the stack it uses. The root is at depth 0 and a node at
// depth 64 is still accepted.
constexpr int kMaxDepth = 64;

// One file being built: where it came from, for messages, and the actions already reported.
class Builder {
public:
    Builder(ViewController& owner, std::string fileName) : owner_(owner), file_(std::move(fileName)) {}

    // The order matters: make() sets class defaults that common() may override, and connect()
    // needs the identifier that common() has set. Children are connected before their parent.
    // Since a throw can come from any level, outlets wired earlier stay set on the owner when a
    // later node fails.
    std::shared_ptr<View> build(const json& node, const std::string& where, int depth) {
        if (depth > kMaxDepth) fail(where, "controls nested too deeply");
        if (!node.is_object()) fail(where, "a control must be an object");
        auto view = make(node, where);
        view->setFrame(frame(node, where));
        common(*view, node, where);
        // The casts choose which extra keys are read. A key that no step asks for is passed over
        // without complaint, so a misspelt optional key has no effect and gives no message.
        if (auto* image = dynamic_cast<ImageView*>(view.get())) imageView(*image, node, where);
        if (auto* button = dynamic_cast<Button*>(view.get())) this->button(*button, node, where);
        if (auto* label = dynamic_cast<Label*>(view.get())) this->label(*label, node, where);
        if (const auto it = node.find("subviews"); it != node.end()) {
            if (!it->is_array()) fail(where, "\"subviews\" must be an array");
            for (std::size_t i = 0; i < it->size(); ++i)
                view->addSubview(build((*it)[i], where + ".subviews[" + std::to_string(i) + "]", depth + 1));
        }
        connect(view, node, where);
        return view;
    }

    // Does not return, which lets callers use an iterator or pointer straight after the check that
    // calls this.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(file_ + ": " + where + ": " + what);
    }

private:
    std::shared_ptr<View> make(const json& node, const std::string& where) {
        // A missing class and an empty one end in the same message; a class that is not a string
        // already fails inside text().
        const std::string cls = text(node, "class", where).value_or("");
        if (cls.empty()) fail(where, "no \"class\"");
        std::shared_ptr<View> view;
        if (cls == "View") view = std::make_shared<View>();
        else if (cls == "ImageView") view = std::make_shared<ImageView>();
        else if (cls == "Button") view = std::make_shared<Button>();
        else if (cls == "Label") {
            auto label = std::make_shared<Label>();
            // Done here, ahead of common(), so that a "background" key in the file still wins.
            label->setBackgroundColor(Color::clear()); // labels of a file are see-through unless told
            view = label;
        } else if (cls == "ActivityIndicator") view = std::make_shared<ActivityIndicator>();
        else fail(where, "unknown class \"" + cls + "\"");
        return view;
    }

    Rect frame(const json& node, const std::string& where) {
        const auto it = node.find("frame");
        if (it == node.end()) fail(where, "no \"frame\"");
        // The count is checked first because the loop indexes four elements. Zero width or height
        // is allowed, negative is not.
        if (!it->is_array() || it->size() != 4) fail(where, "bad frame: want [x, y, width, height]");
        double v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) fail(where, "bad frame: want numbers");
            v[i] = (*it)[i].get<double>();
            if (!std::isfinite(v[i])) fail(where, "bad frame: want finite numbers");
        }
        if (v[2] < 0 || v[3] < 0) fail(where, "bad frame: negative size");
        return {v[0], v[1], v[2], v[3]};
    }

    void common(View& view, const json& node, const std::string& where) {
        // An absent key leaves the view's own default in place, which is why each setter runs only
        // when a value was found.
        if (const auto tag = integer(node, "tag", where)) view.setTag(*tag);
        if (const auto id = text(node, "id", where)) view.setIdentifier(*id);
        if (const auto hidden = flag(node, "hidden", where)) view.setHidden(*hidden);
        // Out-of-range opacity is pulled in and not reported: 1.5 becomes 1 and -0.2 becomes 0.
        if (const auto alpha = number(node, "alpha", where)) view.setAlpha(std::clamp(*alpha, 0.0, 1.0));
        if (const auto interaction = flag(node, "interaction", where)) view.setUserInteractionEnabled(*interaction);
        if (const auto background = color(node, "background", where)) view.setBackgroundColor(*background);
    }

    void imageView(ImageView& view, const json& node, const std::string& where) {
        // A picture that cannot be found or read is no error here: Image::named gives null and
        // that is passed on to the view.
        if (const auto name = text(node, "image", where)) view.setImage(Image::named(*name));
    }

    void button(Button& button, const json& node, const std::string& where) {
        if (const auto name = text(node, "image", where)) button.setImage(Image::named(*name));
        if (const auto name = text(node, "backgroundImage", where)) button.setBackgroundImage(Image::named(*name));
        if (const auto title = text(node, "title", where)) button.setTitle(localizedString(*title));
        if (const auto c = color(node, "titleColor", where)) button.setTitleColor(*c);
        // Starts from the button's current font, so a file giving just "bold" keeps the size, and
        // one giving neither key sets the same font back.
        button.setTitleFont(font(button.titleFont(), node, where));
        if (const auto glow = flag(node, "glow", where)) button.setShowsTouchWhenHighlighted(*glow);
    }

    void label(Label& label, const json& node, const std::string& where) {
        if (const auto t = text(node, "text", where)) label.setText(localizedString(*t));
        if (const auto c = color(node, "textColor", where)) label.setTextColor(*c);
        label.setFont(font(label.font(), node, where));
        if (const auto align = text(node, "align", where)) {
            if (*align == "left") label.setTextAlignment(TextAlignment::Left);
            else if (*align == "center") label.setTextAlignment(TextAlignment::Center);
            else if (*align == "right") label.setTextAlignment(TextAlignment::Right);
            else fail(where, "bad \"align\" \"" + *align + "\": want left, center or right");
        }
        if (const auto lines = integer(node, "lines", where)) label.setNumberOfLines(*lines);
        // Giving a minimum size is also what turns shrinking on; there is no separate key for it.
        if (const auto minimum = number(node, "minFontSize", where)) {
            label.setMinimumFontSize(*minimum);
            label.setAdjustsFontSizeToFitWidth(true);
        }
    }

    Font font(Font font, const json& node, const std::string& where) {
        if (const auto size = number(node, "fontSize", where)) font.size = *size;
        if (const auto bold = flag(node, "bold", where)) font.bold = *bold;
        return font;
    }

    void connect(const std::shared_ptr<View>& view, const json& node, const std::string& where) {
        if (const auto outlet = text(node, "outlet", where)) {
            // Checked apart from the connection itself so that a wrong name and a wrong control
            // type give different messages.
            if (!owner_.hasOutlet(*outlet)) fail(where, std::string("unknown outlet \"") + *outlet + "\" of " + owner_.className());
            // Connecting can name the view after its outlet, so an "id" from the file is copied
            // beforehand and put back afterwards.
            const std::string explicitId = view->identifier();
            if (!owner_.connectOutlet(*outlet, view))
                fail(where, "outlet \"" + *outlet + "\" cannot hold a " + view->className());
            if (!explicitId.empty()) view->setIdentifier(explicitId);
        }
        if (const auto action = text(node, "action", where)) {
            auto* button = dynamic_cast<Button*>(view.get());
            if (!button) fail(where, std::string("\"action\" on a ") + view->className() + ", not a Button");
            // Unlike an unknown outlet, an unknown action leaves the button in place without a
            // handler. The set keeps the log to one line per action name, however many buttons in
            // the file use it.
            if (!owner_.hasAction(*action)) {
                if (reported_.insert(*action).second) log(file_ + ": no action " + *action);
                return;
            }
            // The screen is reached weakly: a control kept past its screen does nothing.
            std::weak_ptr<ViewController> weak = owner_.weak_from_this();
            // The name is copied into the handler because the local string is gone by the time of
            // a touch. The owner must already be held by a shared_ptr when the tree is built, or
            // the weak pointer is empty and touches do nothing.
            button->addTouchUpInside([weak, name = *action](Button& sender) {
                if (const auto owner = weak.lock()) owner->performAction(name, &sender);
            });
        }
    }

    // Backs the typed readers below. An absent key gives nullopt, but a key present with the wrong
    // type fails, and that includes an explicit null. Testing the type before get() keeps the
    // message in this builder's form, with file and place.
    template <class T, class Check>
    std::optional<T> value(const json& node, const char* key, const std::string& where, Check is, const char* want) {
        const auto it = node.find(key);
        if (it == node.end()) return std::nullopt;
        if (!is(*it)) fail(where, std::string("\"") + key + "\" must be " + want);
        return it->template get<T>();
    }
    std::optional<std::string> text(const json& n, const char* key, const std::string& where) {
        return value<std::string>(n, key, where, [](const json& j) { return j.is_string(); }, "a string");
    }
    std::optional<bool> flag(const json& n, const char* key, const std::string& where) {
        return value<bool>(n, key, where, [](const json& j) { return j.is_boolean(); }, "true or false");
    }
    std::optional<double> number(const json& n, const char* key, const std::string& where) {
        // Whole numbers pass as well, so "alpha": 1 reads as 1.0.
        auto v = value<double>(n, key, where, [](const json& j) { return j.is_number(); }, "a number");
        if (v && !std::isfinite(*v)) fail(where, std::string("\"") + key + "\" must be finite");
        return v;
    }
    std::optional<int> integer(const json& n, const char* key, const std::string& where) {
        // Read as 64 bits and then narrowed, so 3000000000 is reported as out of range and does
        // not wrap to a negative int. A value written 2.0 is not a whole number to the parser and
        // is refused.
        const auto v = value<std::int64_t>(n, key, where, [](const json& j) { return j.is_number_integer(); },
                                           "a whole number");
        if (v && (*v < INT32_MIN || *v > INT32_MAX)) fail(where, std::string("\"") + key + "\" is out of range");
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    }
    std::optional<Color> color(const json& n, const char* key, const std::string& where) {
        const auto hex = text(n, key, where);
        if (!hex) return std::nullopt;
        // Color::fromHex answers clear for bad text, which would hide a typing mistake, so the
        // shape is checked here first. The sizes 7 and 9 are the '#' plus six or eight digits.
        const bool shaped = (hex->size() == 7 || hex->size() == 9) && (*hex)[0] == '#' &&
                            hex->find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) fail(where, std::string("\"") + key + "\" must be #rrggbb or #rrggbbaa");
        return Color::fromHex(hex->c_str());
    }

    // Held by reference, so the owner must outlive the builder, which buildInterface keeps as a
    // local.
    ViewController& owner_;
    std::string file_;
    std::set<std::string> reported_;
};

} // namespace

std::shared_ptr<View> buildInterface(const std::string& text, ViewController& owner, const std::string& fileName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Parser errors are rethrown as runtime_error with the file name, so callers have one kind
        // of exception to handle for a bad file.
        throw std::runtime_error(fileName + ": not valid JSON: " + e.what());
    }
    Builder builder(owner, fileName);
    // The test for an object comes first, so a top-level array or number gets this message and is
    // not indexed by key below.
    if (!doc.is_object() || !doc.contains("view")) builder.fail("top level", "want an object with \"view\"");
    return builder.build(doc["view"], "view", 0);
}

std::shared_ptr<View> loadInterface(const std::string& name, ViewController& owner) {
    const Bundle& bundle = Bundle::main();
    std::optional<std::filesystem::path> path;
    // On a tablet "menu" tries "menu~ipad.json" and then "menu.json"; a phone goes straight to the
    // second.
    if (isTablet()) path = bundle.pathForResource(name + "~ipad", "json");
    if (!path) path = bundle.pathForResource(name, "json");
    if (!path) throw std::runtime_error(name + ".json: no such interface file");
    // Taken from the path found, so later messages name the tablet or phone file that was really
    // used.
    const std::string fileName = path->filename().string();
    const auto text = readWholeFile(*path);
    if (!text) throw std::runtime_error(fileName + ": cannot be read");
    return buildInterface(*text, owner, fileName);
}

} // namespace platform
