#pragma once
// The image control: owns a canvas whose picture comes into being at the first
// use with the control's size at that moment, and shows it pixel for pixel at
// its top-left corner. Drawings are collected and shown at most once a frame.

#include "platform/Canvas.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <memory>

class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TCanvas &Canvas();
    bool HasPicture() const { return FCanvas != nullptr; }

    // How often the screen is brought up to date while drawings keep coming.
    static constexpr int FrameIntervalMs = 16;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PictureChanged(const QRect &area);
    void ShowChanges();

    std::unique_ptr<TCanvas> FCanvas;
    QRegion FDirty;
    QTimer FFrameTimer;
};
