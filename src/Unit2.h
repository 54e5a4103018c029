// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The modal dialog in which a speed is chosen for each of the four planets.

#include "platform/ComboBox.h"
#include "ui_Unit2.h"

#include <QDialog>
#include <QPointer>

class TForm2 : public QDialog, public Ui::TForm2
{
    Q_OBJECT

public:
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    // Opens on the main window's monitor and goes with it (minimised, restored).
    explicit TForm2(QWidget *mainWindow, QWidget *parent = nullptr);

    // Shows the dialog, serving events until it closes; returns the result.
    int ShowModal();
    // Closes the dialog with that result, once its frames in flight are taken.
    void done(int result) override;

    // The speed list of planet k, for k = 1 to 4.
    TComboBox *ComboBox(int k) const;

    void Button1Click();

    // Where a window at frame lies once moved from the monitor it would
    // appear on to the same offset on the main window's, and kept inside the
    // area that monitor leaves to windows (panels and docks excluded): its
    // right and bottom edges first, then its left and top, so that the
    // top-left corner stays reachable where the area is too small.
    static QPoint PlacedOnMonitor(const QRect &frame, const QRect &itsArea, const QRect &mainArea);

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TForm2Private; // Unit2_p.h
    void CloseUnlessResultNone();
    void StayWithMainWindow();
    void PlaceOnMonitor();

    QPointer<QWidget> FMainWindow;
    int FModalResult = mrNone;
    // Set while the dialog waits to go (done).
    bool FClosing = false;
};

extern TForm2 *Form2;
