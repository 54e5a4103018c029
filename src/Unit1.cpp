// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "Unit2.h"
#include "platform/Extended.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <cmath>
#include <numbers>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

// Where the window opens and how large its image is; uic applies no position
// to a top-level form, so the code does.
constexpr QPoint DesignedPosition(243, 149);
constexpr QSize DesignedImageSize(862, 589);
constexpr std::array<TColor, 4> PlanetColors{clRed, clGreen, clBlue, clBlack};

QPoint ImageCenter(const QWidget &image)
{
    return {image.width() / 2, image.height() / 2};
}

// Nearest integer, ties to even (the default rounding mode).
int RoundToEven(long double value)
{
    return static_cast<int>(std::lrint(value));
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    connect(Start1, &QAction::triggered, this, &TForm1::Start1Click);
    // The check mark is the program's to set: undo the toggle a click makes.
    connect(Pause1, &QAction::triggered, this, [this] {
        Pause1->setChecked(!Pause1->isChecked());
        Pause1Click();
    });
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    // The dialog opens once the menu bar has let go of "Settings", not inside
    // its activation, which would leave the item pressed under the dialog.
    connect(
        Settings1, &QAction::triggered, this,
        [this] {
            MainMenu1->setActiveAction(nullptr);
            Settings1Click();
        },
        Qt::QueuedConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm1::StopPlanets);
    FitToDesignedImage();
    FormCreate();
}

TForm1::~TForm1()
{
    TerminatePlanets();
}

void TForm1::FitToDesignedImage()
{
    move(DesignedPosition);
    resize(DesignedImageSize.width(), DesignedImageSize.height() + MainMenu1->sizeHint().height());
    layout()->activate();
}

void TForm1::FormCreate()
{
    Start1->setEnabled(false);
    Pause1->setEnabled(false);
    Pause1->setChecked(false);

    TCanvas &canvas = Image1->Canvas();
    const QPoint c = ImageCenter(*Image1);
    canvas.Pen.Color = clYellow;
    canvas.Brush.Color = clYellow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Ellipse(c.x() - 20, c.y() - 20, c.x() + 20, c.y() + 20);
    canvas.Brush.Color = clWhite;
    DescribeScene();
}

void TForm1::Exit1Click()
{
    StopPlanets();
    QCoreApplication::quit();
}

// The close box, or the desktop's close: the program ends as by Exit. The
// window is not hidden first: it goes with the others, once the compositor's
// last frame is taken.
void TForm1::closeEvent(QCloseEvent *event)
{
    event->ignore();
    Exit1Click();
}

void TForm1::Settings1Click()
{
    if (Form2->ShowModal() != TForm2::mrOk)
        return;
    Start1->setEnabled(true);
    for (int k = 1; k <= 4; ++k) {
        const int spacing = (Image1->height() / 2) / 5;
        const double speed = (Form2->ComboBox(k)->currentIndex() + 1) / 10.0;
        ReplacePlanet(k, std::make_unique<TPlanetThread>(PlanetColors.at(k - 1), double(k * spacing), speed));
    }
    DrawPlanets();
    DescribeScene();
}

// A replaced worker that still runs keeps stepping and redrawing the new set;
// a paused one could never be resumed again, so it is stopped and released.
void TForm1::ReplacePlanet(int k, std::unique_ptr<TPlanetThread> planet)
{
    std::unique_ptr<TPlanetThread> former = std::exchange(FPlanets[k], std::move(planet));
    if (former && former->PauseCount() == 0)
        FFormerPlanets.push_back(std::move(former));
}

void TForm1::Start1Click()
{
    Pause1->setEnabled(true);
    for (int k = 1; k <= 4; ++k)
        FPlanets[k]->Resume();
    Start1->setEnabled(false);
    DescribeScene();
}

void TForm1::Pause1Click()
{
    const bool paused = Pause1->isChecked();
    for (int k = 1; k <= 4; ++k) {
        if (paused)
            FPlanets[k]->Resume();
        else
            FPlanets[k]->Suspend();
    }
    Pause1->setChecked(!paused);
    DescribeScene();
}

// Screen readers tell from this what the surface shows; the workers' own pause
// counts decide, since the menu's check mark and the motion can disagree.
void TForm1::DescribeScene()
{
    if (!FPlanets[1]) {
        Image1->setAccessibleDescription(tr("The sun alone; no planets are placed yet."));
        return;
    }
    bool moving = false;
    for (int k = 1; k <= 4; ++k)
        moving |= FPlanets[k]->PauseCount() == 0;
    Image1->setAccessibleDescription(moving ? tr("The sun and four planets, moving.")
                                            : tr("The sun and four planets, standing still."));
}

void TForm1::DrawPlanets()
{
    PaintPlanets(false);
}

void TForm1::ErasePlanets()
{
    PaintPlanets(true);
}

void TForm1::PaintPlanets(bool erase)
{
    TCanvas &canvas = Image1->Canvas();
    for (int k = 1; k <= 4; ++k) {
        const TPlanetThread &planet = *FPlanets[k];
        const TColor color = erase ? clWhite : planet.FColor;
        canvas.Pen.Color = color;
        canvas.Brush.Color = color;
        canvas.Ellipse(planet.FX - 3, planet.FY - 3, planet.FX + 3, planet.FY + 3);
    }
}

// Sets every stop flag before anything joins, so no worker waits on another.
void TForm1::TerminatePlanets()
{
    for (int k = 1; k <= 4; ++k)
        if (FPlanets[k])
            FPlanets[k]->Terminate();
    for (auto &planet : FFormerPlanets)
        planet->Terminate();
}

// Once the program is asked to end, nothing steps, draws or waits for a frame
// while its windows go. A terminated worker ends without the GUI thread's
// help, so joining here cannot wait on this thread.
void TForm1::StopPlanets()
{
    TerminatePlanets();
    for (int k = 1; k <= 4; ++k)
        if (FPlanets[k])
            FPlanets[k]->WaitFor();
    for (auto &planet : FFormerPlanets)
        planet->WaitFor();
    Image1->StopFrames();
}

TPlanetThread::TPlanetThread(TColor color, double radius, double speed)
    : FRadius(radius), FSpeed(speed), FColor(color)
{
    ComputePosition();
}

TPlanetThread::~TPlanetThread()
{
    Stop();
}

// Both rules are computed in the x87's 80-bit extended format: natively where
// long double is that format, in software elsewhere.
double TPlanetThread::NextAngle(double angle, double speed)
{
    if constexpr (!NativeExtended)
        return ExtendedNextAngle(angle, speed);
    return static_cast<double>(std::numbers::pi_v<long double> * speed / 100 + angle);
}

QPoint TPlanetThread::Position(double angle, double radius, QPoint center)
{
    if constexpr (!NativeExtended)
        return SoftwarePosition(angle, radius, center);
    const long double a = angle, r = radius;
    return {RoundToEven(std::cos(a) * r) + center.x(), RoundToEven(std::sin(a) * r) + center.y()};
}

QPoint TPlanetThread::SoftwarePosition(double angle, double radius, QPoint center)
{
    const long double a = angle;
    return {int(ExtendedOffset(std::cos(a), radius)) + center.x(),
            int(ExtendedOffset(std::sin(a), radius)) + center.y()};
}

void TPlanetThread::ComputePosition()
{
    const QPoint p = Position(FAngle, FRadius, ImageCenter(*Form1->Image1));
    FX = p.x();
    FY = p.y();
}

void TPlanetThread::Execute()
{
    while (!Terminated()) {
        FAngle = NextAngle(FAngle, FSpeed);
        Synchronize([this] { UpdatePosition(); });
        Sleep(10);
    }
}

void TPlanetThread::UpdatePosition()
{
    Form1->ErasePlanets();
    ComputePosition();
    Form1->DrawPlanets();
}
