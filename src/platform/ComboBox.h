// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A drop-down list with an editable text field. Typing completes the text to
// the first item that begins with what stands before the selected part of the
// field; any edit that leaves the field unlike the chosen item clears the
// choice, while the text stays as typed.

#include <QComboBox>

class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    // Unselects the chosen item, leaving the field's text as it stands.
    void ClearChoice();

protected:
    // The list, not its field, has the focus and passes keys on to the field.
    void keyPressEvent(QKeyEvent *event) override;
    // An input method hands typed characters over as its commits, not as key
    // presses: IBus and Fcitx on Linux, and the browser's page always.
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool TypeCharacter(const QString &character);
    void ChoiceFollowsText();
};
