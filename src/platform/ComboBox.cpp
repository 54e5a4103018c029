// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ComboBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setCurrentIndex(-1);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::ChoiceFollowsText);
}

void TComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        if (lineEdit()->hasSelectedText())
            lineEdit()->del();
        else
            lineEdit()->backspace();
        ClearChoice();
        return;
    }
    const QString text = event->text();
    // Alt with a character is a mnemonic of the dialog's, never typing; Alt+Down
    // and Alt+Up carry no text and still open and close the list.
    if ((event->modifiers() & Qt::AltModifier) && !text.isEmpty()) {
        event->ignore();
        return;
    }
    const bool plainCharacter =
        text.size() == 1 && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plainCharacter || !TypeCharacter(text))
        QComboBox::keyPressEvent(event);
}

// A commit of one character and nothing else types it as a key would.
void TComboBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString text = event->commitString();
    const bool oneCharacter = event->preeditString().isEmpty() && event->replacementLength() == 0 &&
                              text.size() == 1 && text.at(0).isPrint();
    if (oneCharacter && TypeCharacter(text)) {
        event->accept();
        return;
    }
    QComboBox::inputMethodEvent(event);
}

// Completes to an item and consumes the key, or leaves it to the field.
bool TComboBox::TypeCharacter(const QString &character)
{
    QLineEdit *field = lineEdit();
    const QString before =
        field->hasSelectedText() ? field->text().left(field->selectionStart()) : field->text();
    const QString wanted = before + character;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (item.startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            field->setText(wanted + item.mid(wanted.size()));
            field->setSelection(wanted.size(), item.size() - wanted.size());
            return true;
        }
    }
    return false; // the field inserts it; textEdited then clears the choice
}

void TComboBox::ClearChoice()
{
    if (currentIndex() < 0)
        return;
    QLineEdit *field = lineEdit();
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    setCurrentIndex(-1);
    field->setText(text);
    field->setCursorPosition(cursor);
}

void TComboBox::ChoiceFollowsText()
{
    if (currentIndex() >= 0 && lineEdit()->text() != itemText(currentIndex()))
        ClearChoice();
}
