// The level set-up of the puzzle screen: the puzzle of the level, its pictures, the answer
// slots and the letter keys.
#include "mainscreen_qmo.h"

#include "AllLevelsAlert.h"
#include "LetterKeys.h"
#include "PuzzleScreenViews.h"
#include "QuestionPick.h"
#include "SupportedLanguages.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "progress/DataManager.h"

#include <algorithm>

using platform::Button;
using platform::View;

namespace {

// Every list must hold the picked entry: the level advance removes it from all eight.
int shortestAnswerList(DataManager& store) {
    std::size_t shortest = store.allquestions_qmo().size();
    for (const auto& language : supportedLanguages())
        shortest = std::min(shortest, (store.*language.list)().size());
    return static_cast<int>(shortest);
}

} // namespace

void mainscreen_qmo::chk() {
    auto& prefs = platform::Preferences::standard();
    auto& store = DataManager::DataManagerSharedInstance();
    const auto& language = deviceLanguage();

    QuestionPickInput in;
    in.level = store.levels_qmo();
    in.remaining = store.totalquestions_qmo();
    in.shortestList = shortestAnswerList(store);
    in.resume = prefs.boolForKey("homeqmo");
    in.appinit = prefs.boolForKey("appinit_qmo");
    in.storedIndex = prefs.integerForKey("questionnumber_qmo");
    const auto picked = pickQuestion(in, platform::RandomSource::system());

    if (!picked) {
        // Every puzzle is solved (or the lists are gone): nothing to build, say so.
        noPuzzleLeft_ = true;
        prefs.setBool("homeqmo", false);
        showAllLevelsAlert();
        return;
    }
    if (in.appinit) prefs.setBool("appinit_qmo", false);
    const bool resumed = in.resume && *picked == in.storedIndex;
    if (!resumed) prefs.setInteger("questionnumber_qmo", *picked);
    questionpicked1 = *picked;

    namestring = store.allquestions_qmo()[questionpicked1];
    namestring_otherlang = (store.*language.list)()[questionpicked1];
    hintanswer = namestring_otherlang;
    if (in.resume) prefs.setBool("homeqmo", false);
    ans = hintanswerlength = static_cast<int>(namestring_otherlang.size());

    const std::shared_ptr<Button> pictures[] = {pic1, pic2, pic3, pic4};
    for (int n = 1; n <= 4; ++n) {
        const auto& picture = pictures[n - 1];
        if (auto path = platform::Bundle::main().pathForResource(namestring + std::to_string(n), "jpg"))
            picture->setImage(platform::Image::fromFile(*path));
        picture->setTag(n);
        view()->addSubview(picture);
        picture->addTouchUpInside(target(&mainscreen_qmo::buttonPushed));
    }

    layOutSlotRow();
    buildLetterKeys(15, KeyOrder::Shuffled);

    inApp->setImage(platform::Image::named("coin-button.png"));
    view()->addSubview(inApp);
    inApp->addTouchUpInside([weak = weak_from_this()](Button& sender) {
        if (auto self = std::static_pointer_cast<mainscreen_qmo>(weak.lock())) self->InappPushed(&sender);
    });
    // The hint panel is the only way to the shuffle and the whole word, so its opener is shown.
    takehintButton->setImage(platform::Image::named("hand1.png"));
    view()->addSubview(takehintButton);
    takehintButton->addTouchUpInside([weak = weak_from_this()](Button& sender) {
        if (auto self = std::static_pointer_cast<mainscreen_qmo>(weak.lock())) self->takehintPushed(&sender);
    });

    centreHintLabels();
}

void mainscreen_qmo::layOutSlotRow() {
    const auto row = slotRow(layout(), ans);
    if (!row) return;
    anscount = static_cast<int>(row->startX);
    for (int i = 0; i < ans; ++i) {
        auto slot = std::make_shared<Button>();
        slot->setFrame(row->slot(i));
        slot->setTag(5 + i);
        slot->setImage(platform::Image::named("empty.png"));
        view()->addSubview(slot);
        slot->addTouchUpInside(target(&mainscreen_qmo::answerPushed));
    }
}

std::shared_ptr<View> mainscreen_qmo::slotView(int tag) {
    if (!isViewLoaded()) return nullptr;
    for (const auto& v : view()->subviews())
        if (v->tag() == tag && dynamic_cast<Button*>(v.get())) return v;
    return nullptr;
}

void mainscreen_qmo::centreHintLabels() {
    for (int t = 5; t <= 4 + ans; ++t) {
        auto label = view()->viewWithTag(t + 100);
        auto slot = slotView(t);
        if (!label || !slot) continue;
        label->setCenter({slot->center().x + 12, slot->center().y});
    }
}

void mainscreen_qmo::buildLetterKeys(int count, KeyOrder order, double tabletFirstX) {
    auto keys = letterkeys::answerLetters(namestring_otherlang);
    const auto reference = keys;
    letterkeys::fill(keys, count, alphabets, alphabets_array_size, platform::RandomSource::system());
    if (order == KeyOrder::Shuffled) shuffle(keys, reference);

    const std::string language = deviceLanguage().code;
    for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
        auto key = std::make_shared<Button>();
        key->setFrame(keyFrame(layout(), k, tabletFirstX));
        key->setTitle(keys[k]);
        auto face = puzzleviews::keyImage(keys[k], language);
        // The face shows the letter; the title (a placeholder symbol, maybe) is for the
        // answer check and shows only on a key whose face is missing.
        if (face) key->setTitleColor(platform::Color::clear());
        key->setImage(std::move(face));
        key->setTag(keyTag(k));
        view()->addSubview(key);
        key->addTouchUpInside(target(&mainscreen_qmo::letterPushed));
    }
}

void mainscreen_qmo::shuffle(std::vector<std::string>& keys, const std::vector<std::string>& reference) {
    // The shuffle has a generator of its own, seeded once per process with the time.
    static bool seeded = false;
    auto& generator = platform::SeededRandom::shared();
    if (!seeded) {
        generator.seed(static_cast<std::uint32_t>(platform::RunLoop::main().clock().wallSeconds()));
        seeded = true;
    }
    letterkeys::shuffle(keys, reference, generator);
}
