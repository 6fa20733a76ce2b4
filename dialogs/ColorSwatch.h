#pragma once
// A canvas that leaves its painting and its mouse presses to its window's
// handlers (the preferences dialog's colour swatch).

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget *parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

    std::function<void(QPainter &painter)> paint;
    std::function<bool(int x, int y)> mouseDown; // true: the click is consumed

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (paint)
            paint(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        if (mouseDown && mouseDown(pos.x(), pos.y()))
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
};
