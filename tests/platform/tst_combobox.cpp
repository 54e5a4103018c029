// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Typing into the editable speed lists: completion, plain typing, Backspace
// and choosing with the keys.

#include "platform/ComboBox.h"
#include "support/Warnings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

// A character as an input method hands it over: a commit, with no key press.
void Commit(QWidget *target, const QString &character)
{
    // The event goes to the box itself, as the key presses do, not to its line edit. sendEvent
    // returns only after it was handled, so the next character meets the updated text, and the
    // event can live on the stack.
    QInputMethodEvent commit;
    commit.setCommitString(character);
    QApplication::sendEvent(target, &commit);
}

// Keys as text, with {Name} for keys that have no character and {Alt+c} for a
// character typed with Alt held; each plain character committed by an input
// method where committed.
void Type(QWidget *target, const QString &keys, bool committed = false)
{
    static const QHash<QString, Qt::Key> named{
        {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete},
        {"Down", Qt::Key_Down},           {"Up", Qt::Key_Up},
        {"Home", Qt::Key_Home},           {"End", Qt::Key_End},
        {"Left", Qt::Key_Left},
    };
    // The single character comes last: tried earlier, it would take the "{" of a named key as
    // text. "{Down}{Alt+s}x" gives three matches: group 2 holds "Down", group 1 holds "s", and "x"
    // fills neither group.
    static const QRegularExpression token(QStringLiteral("\\{Alt\\+(.)\\}|\\{(\\w+)\\}|."));
    for (const auto &match : token.globalMatch(keys)) {
        if (!match.captured(1).isEmpty()) {
            QTest::keyClick(target, match.captured(1).at(0).toLatin1(), Qt::AltModifier);
        } else if (!match.captured(2).isEmpty()) {
            // An unknown name would otherwise give key 0 from value(). The check leaves only this
            // function; the caller goes on, with the failure already recorded.
            QVERIFY2(named.contains(match.captured(2)), qPrintable(match.captured(0)));
            QTest::keyClick(target, named.value(match.captured(2)));
        } else if (committed) {
            Commit(target, match.captured(0));
        } else {
            QTest::keyClick(target, match.captured(0).at(0).toLatin1());
        }
    }
}

} // namespace

// Types a row's keys into an editable list and then compares the text, its selected part and the
// chosen index. CheckTyping does this for both typing tests, which share the rows of typing_data
// and differ only in whether plain characters arrive as key presses or as commits. The rows show
// how the three results hang together: a completion is selected text after what was typed, and an
// edit that matches no item leaves index -1.
class TComboBoxTest : public QObject
{
    Q_OBJECT

private:
    void CheckTyping(bool committed)
    {
        QFETCH(QStringList, items);
        QFETCH(bool, wholeTextSelected);
        QFETCH(QString, keys);
        TComboBox list;
        list.addItems(items);
        // Adding items to an empty box chooses the first one. ClearChoice has to undo that and yet
        // keep the text, whereas QComboBox's own setCurrentIndex(-1) would empty an editable box;
        // the two comparisons make sure each row starts from that state.
        list.setEditText(QStringLiteral("Rychlost planety 1"));
        list.ClearChoice();
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(list.currentText(), QStringLiteral("Rychlost planety 1"));
        // Either the first character replaces the whole text, or it is added after the "1" at its
        // end.
        if (wholeTextSelected)
            list.lineEdit()->selectAll();
        else
            list.lineEdit()->end(false);

        Type(&list, keys, committed);

        QTEST(list.lineEdit()->text(), "text");
        QTEST(list.lineEdit()->selectedText(), "selectedText");
        QTEST(list.currentIndex(), "index");
    }

private slots:
    void init() { FailOnWarnings(); }

    void typing_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("wholeTextSelected");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selectedText");
        QTest::addColumn<int>("index");

        const QStringList speeds{"1/10", "2/10", "3/10", "4/10"};
        const QStringList names{"Alpha", "beta", "Bravo"};
        // Only the part the user did not type is selected, so the next character replaces it.
        QTest::newRow("3 over selected text chooses 3/10") << speeds << true << "3"
                                                           << "3/10"
                                                           << "/10" << 2;
        QTest::newRow("3 after unselected text chooses nothing") << speeds << false << "3"
                                                                 << "Rychlost planety 13"
                                                                 << "" << -1;
        // "2" gives "2/10" with "/10" selected; "/" replaces that, and "2/" still begins "2/10",
        // now with only "10" selected.
        QTest::newRow("completion goes on with the next character") << speeds << true << "2/"
                                                                    << "2/10"
                                                                    << "10" << 1;
        // The "x" takes the place of the selected "/10", and the choice of index 1 made by the "2"
        // is dropped again.
        QTest::newRow("a character that matches no item replaces the completion") << speeds << true << "2x"
                                                                                  << "2x"
                                                                                  << "" << -1;
        // Backspace removes the selected "/10" and must not complete the "4" again, or the text
        // could never be made shorter.
        QTest::newRow("Backspace after a choice clears it") << speeds << true << "4{Backspace}"
                                                            << "4"
                                                            << "" << -1;
        QTest::newRow("Backspace deletes the character before the caret") << speeds << false << "{Backspace}"
                                                                          << "Rychlost planety "
                                                                          << "" << -1;
        // Case is ignored in the search but kept in the text: the typed "a" stays, followed by
        // "lpha" from the item "Alpha".
        QTest::newRow("lower case finds an upper-case item") << names << true << "a"
                                                             << "alpha"
                                                             << "lpha" << 0;
        QTest::newRow("upper case finds a lower-case item") << names << true << "B"
                                                            << "Beta"
                                                            << "eta" << 1;
        QTest::newRow("the first matching item wins") << names << true << "b"
                                                      << "beta"
                                                      << "eta" << 1;
        // "b" alone first completes to "beta"; "br" no longer fits it, and the search goes on to
        // "Bravo" at index 2.
        QTest::newRow("a longer prefix reaches a later item") << names << true << "br"
                                                              << "bravo"
                                                              << "avo" << 2;
        QTest::newRow("Down chooses the first item") << speeds << false << "{Down}"
                                                     << "1/10"
                                                     << "" << 0;
        QTest::newRow("Down twice chooses the second") << speeds << false << "{Down}{Down}"
                                                       << "2/10"
                                                       << "" << 1;
        QTest::newRow("Delete after a choice clears it") << speeds << false << "{Down}{Home}{Delete}"
                                                         << "/10"
                                                         << "" << -1;
        // Clearing the choice must leave the caret where it was, here at the start, or the "x"
        // would end up behind "/10".
        QTest::newRow("typing after an edit goes where the caret was")
            << speeds << false << "{Down}{Home}{Delete}x"
            << "x/10"
            << "" << -1;
        // The text still reads like item 0 although the index is -1, so the choice can't be told
        // from the text alone.
        QTest::newRow("Backspace at the start deletes nothing but clears the choice")
            << speeds << false << "{Down}{Home}{Backspace}"
            << "1/10"
            << "" << -1;
        QTest::newRow("Alt with a character neither types nor clears the choice")
            << speeds << false << "{Down}{Alt+s}{Alt+x}{Alt+o}{Alt+1}"
            << "1/10"
            << "" << 0;
        // The counterpart of the first row, where the same "3" without Alt chooses "3/10": here
        // the text, its selection and the index all stay as they were.
        QTest::newRow("Alt with a character over selected text types nothing") << speeds << true << "{Alt+3}"
                                                                               << "Rychlost planety 1"
                                                                               << "Rychlost planety 1" << -1;
        QTest::newRow("moving the caret keeps the choice") << speeds << false << "{Down}{Left}{Home}"
                                                           << "1/10"
                                                           << "" << 0;
    }

    void typing() { CheckTyping(false); }

    // The same, each character committed as the browser's page and desktop
    // input methods commit them.
    void typingThroughAnInputMethod_data() { typing_data(); }
    void typingThroughAnInputMethod() { CheckTyping(true); }

    // Alt with a character is ignored and a plain Down steps through the items, but the two
    // together must still reach QComboBox's own way of opening the list.
    void altDownStillOpensTheList()
    {
        TComboBox list;
        list.addItems({"1/10", "2/10", "3/10", "4/10"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
        // Waits for the list, which need not be visible as soon as the key click returns.
        QTRY_VERIFY(list.view()->isVisible());
        list.hidePopup();
    }
};

QTEST_MAIN(TComboBoxTest)
#include "tst_combobox.moc"
