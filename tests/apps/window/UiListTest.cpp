/*
 * Checks how the widgets of a scene are flattened into one list for drawing. Each test builds a
 * small object tree, calls CollectUi and compares the result, turned into strings by Describe,
 * with the expected lines in order. The strings pin down the kind, depth and caption of an item
 * together, while its look and alpha are checked separately by index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/window/UiList.h"
#include "engine/core/Log.h"

namespace hr::window {
namespace {

using testing::ElementsAre;

// The switch has no default, so a compiler can warn when a new kind is not handled; the "?" after
// it covers values outside the enumeration.
const char* KindName(UiItem::Kind kind) {
    switch (kind) {
        case UiItem::Kind::Canvas:
            return "Canvas";
        case UiItem::Kind::Text:
            return "Text";
        case UiItem::Kind::Image:
            return "Image";
        case UiItem::Kind::Button:
            return "Button";
        case UiItem::Kind::Toggle:
            return "Toggle";
        case UiItem::Kind::Slider:
            return "Slider";
        case UiItem::Kind::Scrollbar:
            return "Scrollbar";
    }
    return "?";
}

// "Kind Object@depth 'caption'" for each item, so a whole list reads as one expectation.
std::vector<std::string> Describe(const std::vector<UiItem>& items) {
    std::vector<std::string> out;
    for (const UiItem& i : items) {
        std::string line = std::string(KindName(i.kind)) + " " + i.component->GetGameObject().Name() + "@" +
                           std::to_string(i.depth);
        // A canvas's caption is left out of the line, so the expectations do not depend on it.
        if (!i.caption.empty() && i.kind != UiItem::Kind::Canvas) line += " '" + i.caption + "'";
        out.push_back(line);
    }
    return out;
}

class UiListTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    // Without a parent the object is created at the top level, which is how the canvases here
    // become roots.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    // Returns the component, not the object, so that a test can disable the text alone or go
    // through it to deactivate the whole object.
    Text* Label(const char* name, const char* text, GameObject* parent) {
        Text* t = Make(name, parent)->AddComponent<Text>();
        t->text = text;
        return t;
    }
    Engine engine;
};

TEST_F(UiListTest, ListsLiveWidgetsInHierarchyOrderWithCaptionsTakenFromTheirTexts) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    Label("Title", "Homeroom", canvas);
    GameObject* panel = Make("Panel", canvas);
    panel->AddComponent<Image>();
    Label("Message", "Welcome!", panel);
    GameObject* ok = Make("OkButton", panel);
    Image* okLook = ok->AddComponent<Image>();
    ok->AddComponent<Button>();
    // Becomes the button's caption 'OK' and gets no item of its own, unlike the Count text below,
    // which sits under an icon and is listed.
    Label("Label", "OK", ok);
    GameObject* icon = Make("Icon", ok);  // not only a caption: listed under the button
    icon->AddComponent<Image>();
    Label("Count", "3", icon);

    GameObject* toggle = Make("SoundToggle", canvas);
    toggle->AddComponent<Toggle>();
    // Background and checkmark are parts of the toggle, so neither appears in the expected list,
    // although both are live images.
    GameObject* background = Make("Background", toggle);
    background->AddComponent<Image>();
    Make("Checkmark", background)->AddComponent<Image>();
    Label("Label", "Sound", toggle);

    // Covers both ways of hiding a text: an inactive object here, a disabled component on the next
    // line.
    Label("Hidden", "not shown", canvas)->GetGameObject().SetActive(false);
    Label("Muted", "not shown", canvas)->SetEnabled(false);
    // Has no text below it, so its caption falls back to the object name 'Volume'.
    Make("Volume", canvas)->AddComponent<Slider>();
    Make("Outside")->AddComponent<Text>()->text = "not on a canvas";

    std::vector<UiItem> items = CollectUi(engine);
    EXPECT_THAT(Describe(items),
                ElementsAre("Canvas Canvas@0", "Text Title@1", "Image Panel@1", "Text Message@2",
                            "Button OkButton@2 'OK'", "Image Icon@3", "Text Count@4",
                            "Toggle SoundToggle@1 'Sound'", "Slider Volume@1 'Volume'"));
    // Index 4 is OkButton and index 2 is the plain Panel image, so both lines depend on the order
    // expected above.
    EXPECT_EQ(items[4].look, okLook);  // the button's own image is its look, not a picture of its own
    EXPECT_EQ(items[2].look, nullptr);
}

TEST_F(UiListTest, OnlyLiveTopLevelCanvasesStartAList) {
    GameObject* first = Make("First");
    first->AddComponent<Canvas>();
    GameObject* inner = Make("Inner", first);  // a canvas inside a live one is part of it
    inner->AddComponent<Canvas>();
    // Inner gets no item but still counts as a level, which puts this text at depth 2.
    Label("InnerText", "inner", inner);
    GameObject* off = Make("Off");
    off->AddComponent<Canvas>();
    Label("OffText", "hidden", off);
    off->SetActive(false);
    GameObject* disabled = Make("Disabled");
    disabled->AddComponent<Canvas>()->SetEnabled(false);
    GameObject* holder = Make("Holder");  // the canvas under a disabled one stands on its own
    holder->AddComponent<Canvas>()->SetEnabled(false);
    // Depth counts from the canvas that starts the list, not from the scene root: Second is at 0
    // despite its parent, and its text at 1.
    GameObject* second = Make("Second", holder);
    second->AddComponent<Canvas>();
    Label("SecondText", "second", second);

    EXPECT_THAT(Describe(CollectUi(engine)),
                ElementsAre("Canvas First@0", "Text InnerText@2", "Canvas Second@0", "Text SecondText@1"));
}

TEST_F(UiListTest, CaptionsJoinTextsAndFallBackToTheObjectNameAndGroupsFadeTheirItems) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* popup = Make("Popup", canvas);
    // The group is no widget and gets no item, yet it adds a level, so its children are at depth
    // 2, and it passes its alpha to them.
    popup->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* shop = Make("ShopButton", popup);
    shop->AddComponent<Button>();
    // The button's own text comes first and the child's follows after a space: "Shop" and "50"
    // give 'Shop 50'.
    shop->AddComponent<Text>()->text = "Shop";
    Label("Price", "50", shop);
    Label("Empty", "", shop);  // an empty caption adds nothing
    Make("Bare", popup)->AddComponent<Button>();
    Label("Note", "fine print", popup);

    std::vector<UiItem> items = CollectUi(engine);
    EXPECT_THAT(Describe(items), ElementsAre("Canvas Canvas@0", "Button ShopButton@2 'Shop 50'",
                                             "Button Bare@2 'Bare'", "Text Note@2"));
    // The canvas lies outside the group and stays opaque; the loop below covers the three items
    // inside it.
    EXPECT_FLOAT_EQ(items[0].alpha, 1.0f);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_FLOAT_EQ(items[i].alpha, 0.5f);
}

}  // namespace
}  // namespace hr::window
