#pragma once
// Test support: counts a widget's paint events and the areas they covered, or
// the times a window was exposed.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    QRegion Painted;
    int Exposes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Exposes += event->type() == QEvent::Expose;
        if (event->type() == QEvent::Paint) {
            ++Paints;
            Painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};
