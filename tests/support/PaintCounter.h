#pragma once
// Test support: counts a widget's paint events and the areas they covered.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Paints;
            Painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};
