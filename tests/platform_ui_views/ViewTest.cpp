/*
 * Checks the view tree without drawing anything: how frame, centre and transform combine, which
 * view a touch reaches, how subviews are ordered and owned, how lookups walk the tree, and what
 * describe() reports. Small trees are built from shared pointers, with parents owning their
 * children and children knowing their superview. Touch and lookup results depend on the order of
 * insertion, since a later subview lies in front.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace platform;

namespace {

constexpr double kPi = std::numbers::pi;

// Rotations by multiples of pi leave rounding errors in sine and cosine, so mapped points are
// compared with a small tolerance, while frames and centres must match exactly.
void expectNear(Point got, Point expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
}

struct TransformCase {
    const char* name;
    Transform transform;
    Point topLeftInSuperview; // where the view's own (0, 0) lands
};

TEST(ViewGeometry, FrameReadsBackExactlyAndTheTransformActsAboutTheCentre) {
    const Rect frame{10, 20, 40, 20}; // centre (30, 30)
    // The expected point is the centre plus the transformed offset of the corner, which is (-20,
    // -10). Half size gives (-10, -5) and so (20, 25); a quarter turn gives (10, -20) and so (40,
    // 10); the shrunk half turn gives (12, 6) and so (42, 36).
    const TransformCase cases[] = {
        {"identity", Transform::identity(), {10, 20}},
        {"half size", Transform::scale(0.5, 0.5), {20, 25}},
        {"quarter turn", Transform::rotation(kPi / 2), {40, 10}},
        {"full turn", Transform::rotation(2 * kPi), {10, 20}},
        {"shrunk and upside down", Transform::scale(0.6, 0.6).rotated(kPi), {42, 36}},
        {"moved", Transform::translation(5, -5), {15, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders of setting frame and transform are tried, as neither setter may disturb the
        // other's value.
        View transformedFirst;
        transformedFirst.setTransform(c.transform);
        transformedFirst.setFrame(frame);
        View framedFirst(frame);
        framedFirst.setTransform(c.transform);
        for (const View* view : {&transformedFirst, &framedFirst}) {
            EXPECT_EQ(view->frame(), frame);
            EXPECT_EQ(view->center(), (Point{30, 30}));
            expectNear(view->toSuperview().apply({0, 0}), c.topLeftInSuperview);
            // (20, 10) is the view's own centre, which scaling and turning leave in place; only
            // the translation part moves it.
            expectNear(view->toSuperview().apply({20, 10}), {30 + c.transform.tx, 30 + c.transform.ty});
        }
    }
}

TEST(ViewGeometry, SetCenterMovesTheOriginByHalfTheSizeAndKeepsTheSize) {
    View view(Rect{0, 0, 40, 20});
    view.setTransform(Transform::scale(2, 2));
    view.setCenter({100, 50});
    // The origin is the centre less half the untransformed size: (100 - 20, 50 - 10). The scale of
    // 2 plays no part.
    EXPECT_EQ(view.frame(), (Rect{80, 40, 40, 20}));
    view.setFrame({0, 0, 10, 10});
    EXPECT_EQ(view.center(), (Point{5, 5}));
}

TEST(ViewGeometry, ToRootChainsThroughScaledAncestors) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto parent = std::make_shared<View>(Rect{100, 100, 200, 200});
    parent->setTransform(Transform::scale(2, 2));
    auto child = std::make_shared<View>(Rect{5, 5, 10, 10});
    root->addSubview(parent);
    parent->addSubview(child);
    // Parent point p goes to (200, 200) + 2 (p - (100, 100)).
    expectNear(child->toRoot().apply({0, 0}), {10, 10});
    expectNear(child->toRoot().apply({10, 10}), {30, 30});
    expectNear(child->toRoot().inverted().apply({30, 30}), {10, 10});
    // A view without a superview has only its own frame, here at the origin, so points stay as
    // they are.
    expectNear(root->toRoot().apply({7, 8}), {7, 8});
}

// A button under a cover that the case configures; the cover is in front.
struct CoverCase {
    const char* name;
    // Called once per case, so each root gets a cover of its own.
    std::function<std::shared_ptr<View>()> makeCover;
    // The identifier of the view that must receive the touch.
    const char* expected;
};

TEST(ViewHitTesting, TouchesPassThroughWhatCannotTakeThem) {
    auto plain = [] { return std::make_shared<View>(); };
    // The child fills the cover and has no identifier set, so a touch that wrongly reached it
    // would match neither expected name. This shows that a parent which refuses touches shuts out
    // its children too.
    auto withChild = [](const std::function<void(View&)>& setUp) {
        auto v = std::make_shared<View>();
        setUp(*v);
        v->addSubview(std::make_shared<View>(Rect{0, 0, 200, 60}));
        return v;
    };
    // The two alpha cases enclose the limit: 0.005 counts as invisible to touches, while 0.02
    // still takes them.
    const CoverCase cases[] = {
        {"label", [] { return std::make_shared<Label>(); }, "button"},
        {"image view", [] { return std::make_shared<ImageView>(); }, "button"},
        {"plain view", plain, "cover"},
        {"hidden view", [&] { auto v = plain(); v->setHidden(true); return v; }, "button"},
        {"nearly transparent view", [&] { auto v = plain(); v->setAlpha(0.005); return v; }, "button"},
        {"faint view", [&] { auto v = plain(); v->setAlpha(0.02); return v; }, "cover"},
        {"non-interactive view with an interactive child",
         [&] { return withChild([](View& v) { v.setUserInteractionEnabled(false); }); }, "button"},
        {"hidden view with an interactive child", [&] { return withChild([](View& v) { v.setHidden(true); }); },
         "button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
        root->setIdentifier("root");
        auto button = std::make_shared<Button>();
        button->setFrame({10, 10, 100, 40});
        button->setIdentifier("button");
        auto cover = c.makeCover();
        cover->setFrame({0, 0, 200, 60});
        cover->setIdentifier("cover");
        root->addSubview(button);
        root->addSubview(cover);
        // The point lies inside both frames, so only the cover's ability to take touches decides
        // the result.
        View* hit = root->hitTest({50, 30});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->identifier(), c.expected);
    }
}

TEST(ViewHitTesting, FollowsTransformsAndSkipsDisabledButtons) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto button = std::make_shared<Button>();
    button->setFrame({100, 100, 100, 20}); // centre (150, 110)
    // Turned about (150, 110), the 100 by 20 button covers x 140 to 160 and y 60 to 160. That
    // takes in (150, 150) but not (190, 110), although the latter is within the frame.
    button->setTransform(Transform::rotation(kPi / 2));
    root->addSubview(button);
    EXPECT_EQ(root->hitTest({150, 150}), button.get()); // inside the turned button only
    EXPECT_EQ(root->hitTest({190, 110}), root.get());   // inside the frame, outside the turned button
    // Outside the root's width of 320 nothing is hit, not even the root.
    EXPECT_EQ(root->hitTest({400, 10}), nullptr);
    button->setEnabled(false);
    // A disabled button lets the touch fall through to the view behind it.
    EXPECT_EQ(root->hitTest({150, 150}), root.get());
}

// Lists the subviews from back to front as plain pointers, so a whole order can be compared at
// once.
std::vector<View*> order(const View& parent) {
    std::vector<View*> out;
    for (const auto& v : parent.subviews()) out.push_back(v.get());
    return out;
}

TEST(ViewTree, AddingAgainBringsToFrontAndAddingElsewhereMoves) {
    auto root = std::make_shared<View>();
    auto other = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    // Adding a present subview moves it to the end instead of listing it twice.
    root->addSubview(a);
    EXPECT_EQ(order(*root), (std::vector<View*>{b.get(), c.get(), a.get()}));
    root->sendSubviewToBack(*a);
    root->bringSubviewToFront(*b);
    EXPECT_EQ(order(*root), (std::vector<View*>{a.get(), c.get(), b.get()}));
    // Adding c elsewhere takes it out of root first, so a view never sits in two parents.
    other->addSubview(c);
    EXPECT_EQ(order(*root), (std::vector<View*>{a.get(), b.get()}));
    EXPECT_EQ(c->superview(), other.get());
    root->insertSubviewAt(c, 1);
    EXPECT_EQ(order(*root), (std::vector<View*>{a.get(), c.get(), b.get()}));
    EXPECT_TRUE(other->subviews().empty());
    // An index past the end is accepted and puts the view in front.
    root->insertSubviewAt(other, 99);
    EXPECT_EQ(root->subviews().back(), other);
}

TEST(ViewTree, RefusesToMakeAnAncestorItsOwnSubview) {
    auto root = std::make_shared<View>();
    auto child = std::make_shared<View>();
    root->addSubview(child);
    // Accepting this would close a loop in which each view owns the other. The call leaves both as
    // they were, and so does adding a view to itself.
    child->addSubview(root);
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_TRUE(child->subviews().empty());
}

TEST(ViewTree, RemovingTheLastOwnerAndOutlivingTheParentAreSafe) {
    auto root = std::make_shared<View>();
    std::weak_ptr<View> weak;
    {
        auto child = std::make_shared<View>();
        weak = child;
        root->addSubview(child);
    }
    // The temporary from lock() keeps the view alive until the statement ends, so it is destroyed
    // only after the removal has finished.
    weak.lock()->removeFromSuperview(); // the parent held the only reference
    EXPECT_TRUE(weak.expired());

    auto survivor = std::make_shared<View>();
    root->addSubview(survivor);
    // Destroying the parent must clear the child's link to it; the removal afterwards then has
    // nothing to do.
    root.reset();
    EXPECT_EQ(survivor->superview(), nullptr);
    survivor->removeFromSuperview();
}

TEST(ViewTree, LookupsAreDepthFirstWithTheReceiverFirst) {
    auto root = std::make_shared<View>();
    auto a = std::make_shared<View>(), a1 = std::make_shared<View>(), b = std::make_shared<View>();
    a->setTag(1);
    a1->setTag(2);
    b->setTag(2);
    a1->setIdentifier("key");
    b->setIdentifier("key");
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    // a1 and b share the tag, but the search goes down into a before it looks at b.
    EXPECT_EQ(root->viewWithTag(2), a1);
    // Views start with tag 0, so the untagged root matches itself before any subview is searched.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(a->viewWithTag(1), a);
    EXPECT_EQ(root->viewWithTag(3), nullptr);
    EXPECT_EQ(root->viewWithIdentifier("key"), a1);
    EXPECT_TRUE(a1->isDescendantOf(*root));
    // A view counts as its own descendant.
    EXPECT_TRUE(a1->isDescendantOf(*a1));
    EXPECT_FALSE(b->isDescendantOf(*a));
}

TEST(ViewDescribe, GivesTheDumpEntryWithContentAndSubviews) {
    auto root = std::make_shared<View>(Rect{0, 20, 320, 460});
    auto label = std::make_shared<Label>();
    label->setFrame({1, 2, 3, 4});
    label->setText("Level");
    label->setTag(105);
    label->setIdentifier("hint1");
    label->setHidden(true);
    auto button = std::make_shared<Button>();
    button->setTitle("A");
    root->addSubview(label);
    root->addSubview(button);
    // The id entry appears only where an identifier was set. A label adds its text and a button
    // its title, and subviews is present even when empty. The order of keys does not matter to the
    // comparison.
    const nlohmann::json expected = {
        {"class", "View"}, {"tag", 0}, {"frame", {0, 20, 320, 460}}, {"hidden", false},
        {"subviews",
         {{{"class", "Label"}, {"id", "hint1"}, {"tag", 105}, {"frame", {1, 2, 3, 4}}, {"hidden", true},
           {"text", "Level"}, {"subviews", nlohmann::json::array()}},
          {{"class", "Button"}, {"tag", 0}, {"frame", {0, 0, 0, 0}}, {"hidden", false}, {"title", "A"},
           {"subviews", nlohmann::json::array()}}}},
    };
    EXPECT_EQ(root->describe(), expected);
}

} // namespace
