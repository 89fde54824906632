// Where ApplyTexts puts each text, and the density and menu-shortening arithmetic.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "settings/FCap.h"
#include "settings/languageapply.h"

namespace quorlet {
namespace {

// Checks every TextBindings entry on four rules. Its key must resolve through UITextIndex.
// Window-level targets (Caption and DebugCaption) must name no control, while every other target
// names one. Only list items may carry a positive item number. No combination of window, control,
// target and item may appear twice.
TEST(TextBindingsTest, EveryBindingNamesAKnownEntryAndOneTarget) {
    // The tuple covers all four fields, so the same control may still appear once per target, for
    // example as Text and as Hint.
    std::set<std::tuple<std::string, std::string, int, int>> seen;
    for (const TTextBinding& b : TextBindings) {
        EXPECT_GE(UITextIndex(b.key), 0) << b.window << "." << b.control;
        const bool onWindow = b.target == TTextTarget::Caption || b.target == TTextTarget::DebugCaption;
        EXPECT_EQ(onWindow, std::string(b.control).empty()) << b.window << "." << b.control;
        EXPECT_EQ(b.target == TTextTarget::ListItem, b.item > 0) << b.window << "." << b.control;
        // emplace returns false in second when the tuple is already in the set, which is how a
        // repeated binding is caught.
        EXPECT_TRUE(seen.emplace(b.window, b.control, static_cast<int>(b.target), b.item).second)
            << "twice: " << b.window << "." << b.control << " " << int(b.item);
    }
}

// For each list window the collected item numbers must be exactly 1 to N. N distinct integers
// whose smallest is 1 and largest is N leave no gap, so THistory must bind items 1 to 27. The set
// folds repeated items here; the previous test is what rejects them.
TEST(TextBindingsTest, PageListsGetEveryItemOnce) {
    struct Case {
        const char* window;
        int items;
    };
    for (const Case c : {Case{"THistory", 27}, Case{"TOptions_window", 8}}) {
        std::set<int> items;
        for (const TTextBinding& b : TextBindings)
            if (b.target == TTextTarget::ListItem && std::string(b.window) == c.window) items.insert(b.item);
        EXPECT_EQ(items.size(), static_cast<std::size_t>(c.items)) << c.window;
        EXPECT_EQ(*items.begin(), 1) << c.window;
        EXPECT_EQ(*items.rbegin(), c.items) << c.window;
    }
}

TEST(TextBindingsTest, SharedAndSpecialTargetsAreBound) {
    // Linear search over the whole table for an entry that matches all four fields exactly.
    auto has = [](const char* window, const char* control, const char* key, TTextTarget target) {
        for (const TTextBinding& b : TextBindings)
            if (std::string(b.window) == window && std::string(b.control) == control &&
                std::string(b.key) == key && b.target == target)
                return true;
        return false;
    };
    // Key "0029" is bound in two different windows, so one text entry may feed several controls.
    EXPECT_TRUE(has("TMain", "sbSavereplay", "0029", TTextTarget::Text));
    EXPECT_TRUE(has("TCounters", "cntSaveReplayBtn", "0029", TTextTarget::Text));
    // The remaining checks cover the special targets: an upper text, a hint, and window captions
    // whose control name is empty.
    EXPECT_TRUE(has("THistory", "defaultBtn", "0120", TTextTarget::UpperText));
    EXPECT_TRUE(has("TFormula", "undoBtn", "0323", TTextTarget::Hint));
    EXPECT_TRUE(has("Tdebug", "", "0046", TTextTarget::DebugCaption));
    EXPECT_TRUE(has("TLocal_High_Scores", "savehtmlbtn", "0383", TTextTarget::Text));
    EXPECT_TRUE(has("TAbout", "", "0021", TTextTarget::Caption));
}

// DensityText gives mines / (width × height) as a percentage, with two digits before a comma and
// three after it. For 10 mines on 8 × 8 that is 10 / 64 = 0.15625, shown as "15,625 %". For 1 mine
// on 30 × 30 it is 0.111… %, padded to "00,111 %". A zero or empty size, a non-numeric field, a
// field with trailing junk, or a negative count each give "-".
TEST(DensityTextTest, ThousandthsOfAPercentWithTheCommaBeforeTheThirdCharacter) {
    struct Case {
        const char* mines;
        const char* width;
        const char* height;
        const char* text;
    };
    const Case cases[] = {
        {"10", "8", "8", "15,625 %"}, {"99", "30", "16", "20,625 %"},  {"1", "30", "30", "00,111 %"},
        {"0", "8", "8", "00,000 %"},  {"891", "30", "30", "99,000 %"}, {"10", "0", "8", "-"},
        {"10", "8", "", "-"},         {"ten", "8", "8", "-"},          {"10", "8x", "8", "-"},
        {"-1", "8", "8", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DensityText(c.mines, c.width, c.height), c.text)
            << c.mines << " " << c.width << " " << c.height;
}

TEST(MenuShorteningTest, DropsLastCharactersUntilItFitsOrElevenRemain) {
    struct Case {
        const char *help, *game, *options;
        int fitsAfter; // fits() turns true on this call (from 1)
        const char *helpAfter, *gameAfter, *optionsAfter;
    };
    // Lengths are counted over all three captions together. "Help", "Game", "Options" is 4 + 4 + 7
    // = 15; with fits() never true it is cut to 4 + 3 + 4 = 11. In the second case fits() turns
    // true on the second call, after one round has taken one character from each caption.
    const Case cases[] = {
        {"Hilfe und mehr", "Spiel", "Optionen", 1, "Hilfe und mehr", "Spiel", "Optionen"},
        {"Hilfe und mehr", "Spiel", "Optionen", 2, "Hilfe und meh", "Spie", "Optione"},
        {"Helpx", "Game", "Optio", 100, "Help", "Gam", "Opti"},
        {"Help", "Game", "Options", 100, "Help", "Gam", "Opti"},
        {"Hilfe\xC3\xA4\xC3\xA4", "Sp\xC3\xA4", "Opt\xC3\xA4", 100, "Hilf", "Sp\xC3\xA4", "Opt\xC3\xA4"},
        {"Aide", "Jeu", "Opts", 100, "Aide", "Jeu", "Opts"},
        {"Help", "Game", "Opt", 100, "Help", "Game", "Opt"}, // 11 characters: nothing is cut
    };
    for (const Case& c : cases) {
        std::string help = c.help, game = c.game, options = c.options;
        int calls = 0;
        // The lambda counts its calls and reports a fit from call fitsAfter on. With 100 it stays
        // false for the whole run, so only the eleven-character floor stops the cutting.
        ShortenMenuCaptions(help, game, options, [&] { return ++calls >= c.fitsAfter; });
        EXPECT_EQ(help, c.helpAfter) << c.help;
        EXPECT_EQ(game, c.gameAfter) << c.help;
        EXPECT_EQ(options, c.optionsAfter) << c.help;
    }
}

} // namespace
} // namespace quorlet
