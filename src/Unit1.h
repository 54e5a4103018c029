// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window with its menu and drawing surface, and the planet workers
// that move its four planets.

#include "platform/Colors.h"
#include "platform/Thread.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class TPlanetThread;

class TForm1 : public QMainWindow, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Four workers indexed 1 to 4, as the planets are numbered everywhere;
    // all empty until the first confirmed "Settings".
    class TPlanetSet
    {
    public:
        std::unique_ptr<TPlanetThread> &operator[](int k) { return FItems.at(k - 1); }
        const std::unique_ptr<TPlanetThread> &operator[](int k) const { return FItems.at(k - 1); }

    private:
        std::array<std::unique_ptr<TPlanetThread>, 4> FItems;
    };

    TPlanetSet FPlanets;
    // Earlier sets' workers that were still running when they were replaced.
    std::vector<std::unique_ptr<TPlanetThread>> FFormerPlanets;

    void DrawPlanets();
    void ErasePlanets();

    void FormCreate();
    void Settings1Click();
    void Start1Click();
    void Pause1Click();
    void Exit1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FitToDesignedImage();
    void DescribeScene();
    void PaintPlanets(bool erase);
    void ReplacePlanet(int k, std::unique_ptr<TPlanetThread> planet);
    void TerminatePlanets();
    void StopPlanets();
};

extern TForm1 *Form1;

class TPlanetThread : public TThread
{
public:
    TPlanetThread(TColor color, double radius, double speed);
    ~TPlanetThread() override;

    double FRadius;
    double FSpeed;
    double FAngle = 0; // written by its worker; read by the GUI thread only while that worker waits on it
    TColor FColor;
    int FX = 0; // written and read by the GUI thread alone
    int FY = 0; // written and read by the GUI thread alone

    // One step's advance of an angle; a pure function so it can be checked alone.
    static double NextAngle(double angle, double speed);
    // Where a planet stands for an angle and radius around a centre.
    static QPoint Position(double angle, double radius, QPoint center);
    // The same rule in software, as machines without the x87 format compute
    // it; it gives the same bits as the native one where both exist.
    static QPoint SoftwarePosition(double angle, double radius, QPoint center);

protected:
    void Execute() override;
    // Virtual so that tests can record every redraw or make one fail.
    virtual void UpdatePosition();

private:
    void ComputePosition();
};
