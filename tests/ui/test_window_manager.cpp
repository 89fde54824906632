// The windows as a window manager has them: a window that disables the main window stays in
// front of it, every window shows on the screen, and a message box stands over its window.
#include "ui/x11windows.h"

namespace quorlet {
namespace {

using test::Describe;
using test::X11WindowManagerTest;

// The custom board dialog and the options were transient for Qt's hidden leader window: a click
// on the main window's title bar raised it over them, and with the main window disabled the game
// looked frozen. The custom dialog's first opening put its title bar above the screen.
TEST_F(X11WindowManagerTest, EveryWindowThatDisablesAnotherStaysInFrontOfItAndShowsOnTheScreen) {
    // At the screen's corner: a dialog centred on the main window is pushed to the edge. On
    // Expert, where the custom dialog leaves the main window's title bar free.
    TMain* main = Start(QPoint(0, 0));
    ASSERT_TRUE(ChangeLevel(main, "3", glExpert));
    TOptions_window* options = windows->optionsWindow.get();
    Tdebug* debug = windows->debugWindow.get();
    struct TCase {
        const char* what;
        QWidget* window;
        QWidget* opener;
        std::function<void()> open, close;
    };
    const TCase cases[] = {
        {"custom board (4)", windows->customBoard.get(), main, [] { Key("4"); },
         [this] { windows->customBoard->ExitBtnClick(); }},
        {"options (F5)", options, main, [] { Key("F5"); }, [options] { options->ExitBtnClick(); }},
        {"high scores (F6)", windows->localHighScores.get(), main, [] { Key("F6"); },
         [this] { windows->localHighScores->ExitBtnClick(); }},
        {"history (F7)", windows->historyWindow.get(), main, [] { Key("F7"); },
         [this] { windows->historyWindow->ExitBtnClick(); }},
        {"about (F1)", windows->aboutBox.get(), main, [] { Key("F1"); },
         [this] { windows->aboutBox->ExitBtnClick(); }},
        {"debug protocol (D)", debug, main, [] { Key("d"); }, [debug] { debug->CloseBtnClick(); }},
        {"high-score notice", windows->highScoreNotice.get(), main,
         [this] { windows->highScoreNotice->ShowNotice(QStringLiteral("Congratulations")); },
         [this] { windows->highScoreNotice->hide(); }},
        // The two windows that disable another window than the main one.
        {"formula editor over the options", windows->formulaEditor.get(), options,
         [options] {
             Key("F5");
             ASSERT_TRUE(QTest::qWaitFor([options] { return options->isActiveWindow(); }, 2000));
             options->sbAddFormulaClick();
         },
         [this, options] {
             windows->formulaEditor->cancelBtnClick();
             options->ExitBtnClick();
         }},
        {"command box over the debug protocol", windows->debugCommandBox.get(), debug,
         [this, debug] {
             Key("d");
             ASSERT_TRUE(QTest::qWaitFor([debug] { return debug->isVisible(); }, 2000));
             Activate(debug);
             Key("Return");
         },
         [this, debug] {
             windows->debugCommandBox->ExitBtnClick();
             debug->CloseBtnClick();
         }},
    };
    // The playback bar of a video stands by the main window too, but never takes the keyboard.
    windows->progressBar->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.Frame(Id(windows->progressBar.get())).has_value(); }, 3000));
    const QRect screen = x.Screen();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenFromMain(main, c.open, c.window));
        EXPECT_FALSE(c.opener->isEnabled());
        EXPECT_EQ(x.TransientFor(Id(c.window)), Id(c.opener));
        const QRect frame = *x.Frame(Id(c.window));
        EXPECT_TRUE(screen.contains(frame))
            << frame.left() << "," << frame.top() << " " << frame.width() << "x" << frame.height();

        // The player brings the window behind to the front.
        std::vector<QWidget*> behind = {main};
        if (c.opener != main) behind.push_back(c.opener);
        for (QWidget* window : behind) {
            ExpectStaysInFront(c.window, window);
            // The keys go to the window in front, not to the disabled one behind it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return x.ActiveWindow() == Id(c.window) && c.window->isActiveWindow(); }, 2000))
                << "the keyboard stayed with the disabled " << window->metaObject()->className();
        }
        c.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->isEnabled() && !c.window->isVisible(); }, 2000));
    }
}

// A message shown while none of the program's windows was active (the start's held messages
// before the window manager focused the main window, a message while the player works in another
// program) had no owner: a click on the main window's title bar put the main window over it, and
// the game, waiting for the hidden box, looked frozen.
TEST_F(X11WindowManagerTest, AMessageWhileNoWindowOfOursIsActiveStaysInFrontOfTheMainWindow) {
    TMain* main = Start(QPoint(100, 100));
    InstallQtUiHooks();
    const xcb_window_t other = x.CreateWindow(QRect(700, 500, 200, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.Frame(other).has_value(); }, 3000));
    test::Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(other)});
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
                return box && x.Frame(Id(box));
            },
            3000);
        if (!shown) {
            ADD_FAILURE() << "no box";
            if (box) box->done(QMessageBox::Yes);
            return;
        }
        EXPECT_EQ(x.TransientFor(Id(box)), Id(main));
        ExpectStaysInFront(box, main);
        checked = true;
        box->done(QMessageBox::Yes);
    });
    ShowMessageBox("A message of the start");
    EXPECT_TRUE(checked);
    x.DestroyWindow(other);
}

// A focus the X server sent `window` before it was hidden (the window manager focused it a moment
// before the player's key): sent to it over the program's own connection, so it comes before
// anything the program asks after it.
void FocusOnItsWay(const QWidget* window) {
    xcb_connection_t* c = X11Connection();
    ASSERT_NE(c, nullptr);
    xcb_focus_in_event_t event{};
    event.response_type = XCB_FOCUS_IN;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = static_cast<xcb_window_t>(window->winId());
    event.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(c, 0, event.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// The boss key hid the window the player had in front (the statistics), and the focus the window
// manager gave it a moment before came after: Qt named the hidden window active, and a message then
// belonged to it, not to the main window the player brings back.
TEST_F(X11WindowManagerTest, AMessageWhileTheBossKeyHidesTheActiveWindowBelongsToTheMainWindow) {
    Options.doEnableBossKey = true;
    TMain* main = Start(QPoint(100, 100));
    InstallQtUiHooks();
    main->ApplyBossKeyOption();
    ASSERT_TRUE(main->bossBtn->Registered()) << main->bossBtn->LastError();
    THistory* history = windows->historyWindow.get();
    ASSERT_TRUE(OpenFromMain(
        main, [] { Key("F7"); }, history));
    Activate(history);
    Key("alt+F2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BossKeyHidden == 1 && !main->isVisible(); }, 3000));
    EXPECT_FALSE(history->isVisible());
    // What the window manager did about it has reached the program.
    ASSERT_TRUE(x.SyncWithWindowManager());
    X11TakeInPendingEvents(QEventLoop::ExcludeUserInputEvents);
    FocusOnItsWay(history);
    X11TakeInPendingEvents(QEventLoop::ExcludeUserInputEvents);
    ASSERT_EQ(QApplication::activeWindow(), history);

    std::optional<xcb_window_t> owner;
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++polls;
        for (QWidget* w : QApplication::topLevelWidgets())
            // Answered also when the window manager never frames it.
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && (x.Frame(Id(box)) || polls > 60)) {
                poll.stop();
                owner = x.TransientFor(Id(box));
                box->done(QMessageBox::Yes);
                return;
            }
    });
    poll.start(50);
    ShowMessageBox("A message while the windows are hidden");
    ASSERT_TRUE(owner.has_value()) << "no box";
    EXPECT_EQ(*owner, Id(main)) << "the box belongs to " << *owner << ", the hidden statistics are "
                                << Id(history);
}

// A message box of the game stood where Qt put it: centred over the active window's own area
// (its frame some 20 pixels too high), and, when no window was active, as in the moment after a
// question closes, over the main window, even with the statistics window open: at the screen's
// corner at the default places, and transient for a window behind. Its title was cut in the frame.
TEST_F(X11WindowManagerTest, AMessageBoxStandsCentredOverTheWindowItBelongsToAndInFrontOfIt) {
    // Clear of the statistics window at its default place, the screen's corner.
    TMain* main = Start(QPoint(850, 100));
    InstallQtUiHooks();
    {
        std::ofstream out(Home() + "stats.dat", std::ios::binary);
        for (uint16_t seconds : {50, 40}) {
            TGameRecord r = test::Game(2, seconds, 0);
            r.bbbv = 30;
            const THistoryFileRecord stored = EncodeHistoryRecord(r);
            out.write(reinterpret_cast<const char*>(stored.data()),
                      static_cast<std::streamsize>(stored.size()));
        }
    }
    THistory* history = windows->historyWindow.get();
    TOptions_window* options = windows->optionsWindow.get();
    Tcustom_board_size* custom = windows->customBoard.get();
    TFormula* formula = windows->formulaEditor.get();
    struct TCase {
        const char* what;
        QWidget* window; // the one the box belongs to
        std::function<void()> open, ask, close;
        const char* typed = nullptr; // into a question before the box, instead of its default
    };
    const TCase cases[] = {
        {"the Index of Speed's result, after its question", history,
         [history] {
             UiHooks.ShowHistoryWindow(27); // the search page
             history->cbDate->setChecked(false);
             history->searchBtn->click();
         },
         [history] { history->SpeedButton4->click(); }, [history] { history->ExitBtnClick(); }},
        // A short message: the box is as narrow as Qt makes one.
        {"the Index of Speed without games found", history,
         [history] {
             UiHooks.ShowHistoryWindow(27);
             history->sClearBtn->click();
         },
         [history] { history->SpeedButton4->click(); }, [history] { history->ExitBtnClick(); }},
        {"the statistics' question", history, [] { UiHooks.ShowHistoryWindow(26); },
         [history] { history->ClearBtn->click(); }, [history] { history->ExitBtnClick(); }},
        {"the options' reminder", options, [] { Key("F5"); },
         [options] {
             auto* marks = options->findChild<QCheckBox*>(QStringLiteral("cbMarks"));
             ASSERT_NE(marks, nullptr);
             if (marks->isChecked()) marks->click();
             marks->click();
         },
         [options] { options->ExitBtnClick(); }},
        {"the options' question", options, [] { Key("F5"); }, [options] { options->DefaultPageBtnClick(); },
         [options] { options->ExitBtnClick(); }},
        // Two windows down: the options wait for the formula editor, the main window for them.
        {"the formula editor's bad cell number, after its question", formula,
         [this, options] {
             Key("F5");
             ASSERT_TRUE(QTest::qWaitFor([options] { return options->isActiveWindow(); }, 2000));
             options->sbAddFormulaClick();
         },
         [formula] { formula->findChild<QPushButton*>(QStringLiteral("sbCELLbrd"))->click(); },
         // One after the other, as a player closes them: the options take the keyboard back first.
         [this, formula, options] {
             formula->cancelBtnClick();
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return x.ActiveWindow() == Id(options) && options->isActiveWindow(); }, 3000))
                 << "the keyboard went to window " << x.ActiveWindow();
             options->ExitBtnClick();
         },
         "x"},
        {"the custom board's bad value", custom,
         [this, custom] {
             Key("4");
             ASSERT_TRUE(QTest::qWaitFor([custom] { return custom->isVisible(); }, 2000));
             Activate(custom);
             custom->edMines->setFocus();
             Key("ctrl+a");
             test::Xdotool({QStringLiteral("type"), QStringLiteral("999")});
             ASSERT_TRUE(QTest::qWaitFor(
                 [custom] { return custom->edMines->text() == QStringLiteral("999"); }, 2000));
         },
         [] { Key("Return"); }, [custom] { custom->ExitBtnClick(); }},
    };
    const QRect screen = x.Screen();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenFromMain(main, c.open, c.window));
        Activate(c.window);
        bool checked = false, answered = false;
        QTimer poll;
        // Inside the box's own event loop; a question that comes before the box is answered first.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* question = qobject_cast<QInputDialog*>(w);
                    question && question->isVisible() && !answered && x.Frame(Id(question))) {
                    answered = true;
                    Activate(question);
                    if (c.typed) {
                        Key("ctrl+a");
                        test::Xdotool({QStringLiteral("type"), QString::fromLatin1(c.typed)});
                    }
                    Key("Return");
                    return;
                }
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || !x.Frame(Id(box)) || checked) continue;
                poll.stop();
                checked = true;
                EXPECT_TRUE(x.SyncWithWindowManager());
                const QRect frame = x.Frame(Id(box)).value_or(QRect());
                const QRect client = x.Client(Id(box)).value_or(QRect());
                const QRect over = x.Frame(Id(c.window)).value_or(QRect());
                SCOPED_TRACE("the box " + Describe(frame) + " over " + Describe(over));
                EXPECT_EQ(x.TransientFor(Id(box)), Id(c.window));
                EXPECT_TRUE(screen.contains(frame));
                EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 3);
                EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 3);
                // The frame's icon, its three buttons and the gaps beside the title take about five
                // times the title bar's height.
                QFont bold = box->font();
                bold.setBold(true);
                EXPECT_GE(frame.width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
                                             5 * (client.top() - frame.top()))
                    << box->windowTitle().toStdString();
                ExpectStaysInFront(box, c.window);
                ExpectStaysInFront(box, main);
                // No: the options keep their page, the statistics their games.
                box->done(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No
                                                                           : QMessageBox::Yes);
                return;
            }
        });
        poll.start(50);
        c.ask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000)) << "no box";
        poll.stop();
        c.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->isEnabled() && !c.window->isVisible(); }, 2000));
    }
}

} // namespace
} // namespace quorlet
