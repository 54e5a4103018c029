// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit2.h"

#include "platform/DisplayProtocol.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

TForm2 *Form2 = nullptr;

namespace {

// Where the dialog opens; uic applies no position to a top-level form.
constexpr QPoint DesignedPosition(840, 319);

} // namespace

TForm2::TForm2(QWidget *mainWindow, QWidget *parent) : QDialog(parent), FMainWindow(mainWindow)
{
    setupUi(this);
    // Adding the items chose the first; the lists start with none chosen.
    for (int k = 1; k <= 4; ++k)
        ComboBox(k)->ClearChoice();
    // Neither button is a default one; Enter presses only the focused button.
    for (QPushButton *button : {Button1, Button2})
        button->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] {
        FModalResult = mrOk;
        Button1Click();
        CloseUnlessResultNone();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        FModalResult = mrCancel;
        CloseUnlessResultNone();
    });
    move(DesignedPosition);
}

TComboBox *TForm2::ComboBox(int k) const
{
    const std::array<TComboBox *, 4> lists{ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    return lists.at(k - 1);
}

int TForm2::ShowModal()
{
    StayWithMainWindow();
    PlaceOnMonitor();
    FModalResult = mrNone;
    return exec();
}

void TForm2::Button1Click()
{
    for (int k = 1; k <= 4; ++k) {
        if (ComboBox(k)->currentIndex() < 0) {
            FModalResult = mrNone;
            return;
        }
    }
}

void TForm2::CloseUnlessResultNone()
{
    if (FModalResult != mrNone)
        done(FModalResult);
}

// Ok, Cancel and the window's own close all end here. The dialog goes once
// the compositor's frames it asked for are taken: Qt 6.4's Wayland plugin
// takes them on a thread of its own, and a window hidden while one is being
// taken is used after it is freed (wayland/FramesInFlight.h names the
// upstream mend). The wait runs the event loop, so a close asked for meanwhile (Ok
// pressed twice) comes here again: it is left to the one under way.
void TForm2::done(int result)
{
    if (FClosing)
        return;
    FClosing = true;
    HideOnceFramesAreTaken(*this, [this, result] { QDialog::done(result); });
    FClosing = false;
}

// The close box, the system menu and Alt+F4 all end here.
void TForm2::reject()
{
    FModalResult = mrCancel;
    done(mrCancel);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Window managers minimise and restore a dialog together with the window it is
// transient for, so the main window's task-bar entry always brings it back.
// Transient for the application's group only, a minimised dialog would leave
// a blocked main window that ignores every attempt to activate it.
void TForm2::StayWithMainWindow()
{
    if (!FMainWindow)
        return;
    winId();
    windowHandle()->setTransientParent(FMainWindow->windowHandle());
}

// Before the first showing the frame's own position is not known yet (it
// reads as the client area's), so the frame is taken where pos() puts it.
void TForm2::PlaceOnMonitor()
{
    const QRect frame(pos(), frameGeometry().size());
    QScreen *itsMonitor = QGuiApplication::screenAt(frame.topLeft());
    QScreen *mainMonitor = FMainWindow ? FMainWindow->screen() : itsMonitor;
    if (!itsMonitor)
        itsMonitor = mainMonitor;
    if (!mainMonitor)
        return;
    const QPoint placed =
        PlacedOnMonitor(frame, itsMonitor->availableGeometry(), mainMonitor->availableGeometry());
    // A window made already (it has its transient parent) is told its
    // monitor, or Qt 6.8 keeps it on the one it was made on.
    if (QWindow *made = windowHandle())
        made->setScreen(mainMonitor);
    if (placed != frame.topLeft())
        move(placed);
}

QPoint TForm2::PlacedOnMonitor(const QRect &frame, const QRect &itsArea, const QRect &mainArea)
{
    const QPoint moved = frame.topLeft() - itsArea.topLeft() + mainArea.topLeft();
    const int x = std::min(moved.x(), mainArea.right() + 1 - frame.width());
    const int y = std::min(moved.y(), mainArea.bottom() + 1 - frame.height());
    return {std::max(x, mainArea.left()), std::max(y, mainArea.top())};
}
