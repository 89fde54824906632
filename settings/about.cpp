/*
 * Builds the about box texts: name, version, credit lines, a feedback mail link and a memo of
 * lines that ends with a rotated thanks list. AboutTexts gives the same result for the same start
 * value. FillAboutBox supplies a random start, so a different name can lead the list each time the
 * box is filled.
 */
#include "settings/about.h"

#include "core/FData.h"
#include "core/commandline.h"
#include "core/random.h"
#include "core/shell.h"

namespace quorlet {

// The link is built from Options.ReplayName when it is called, so it follows the player name
// current at that moment.
std::string AboutMailLink() {
    return FeedbackMailUrl(Options.ReplayName);
}

TAboutTexts AboutTexts(uint32_t start) {
    TAboutTexts t;
    t.version = std::string("version ") + kProgramVersion;
    t.name = "Minesweeper Quorlet";
    t.copyright = "Free software, made for the players";
    t.author = "Written by the Quorlet developers";
    t.mailHint = AboutMailLink();
    t.webHint = kAboutWebPage;
    std::vector<std::string>& m = t.memo;
    m.push_back("to be edited... BUT THANKS LIST IS UP TO DATE :) ALSO THIS IS A VERSION 0.47");
    m.push_back("  This program is free to use, copy and give away, as long as it is given whole and "
                "unchanged and nobody is asked to pay for it.");
    m.push_back("");
    m.push_back("  It was written to play the classic mine-clearing game as fast as possible, to keep "
                "every game won and to show how each one was played.");
    m.push_back("  The interface follows the classic game; every text can be translated in a language "
                "file, the statistics keep every won game, and the options set the game up as each "
                "player likes it.");
    m.push_back("  --> Good Luck and Have Fun :)");
    m.push_back("\r\n");
    m.push_back("  Special Thanks to:");
    m.push_back("  (in special order)");
    m.push_back("");
    // kAboutThanksLast is the last index, so the count is one more: a last index of 4 gives 5
    // names.
    const uint32_t count = uint32_t{kAboutThanksLast} + 1;
    // Reducing start first accepts any value. For start 7 and count 5, s is 2 and the names print
    // from indexes 2, 3, 4, 0, 1. Each name appears once.
    const uint32_t s = start % count;
    for (uint32_t i = 0; i < count; ++i)
        m.push_back(kAboutThanks[(s + i) % count]);
    m.push_back("");
    m.push_back(std::string("  ") + kAboutWebPage + "\r\n  https://example.org/guestbook");
    m.push_back("");
    m.push_back("-----");
    m.push_back("  See the Help file for the antihack features info");
    return t;
}

TAboutTexts FillAboutBox() {
    // The name count is the bound passed to Random; AboutTexts reduces its start modulo that count
    // anyway.
    return AboutTexts(Random(uint32_t{kAboutThanksLast} + 1));
}

} // namespace quorlet
