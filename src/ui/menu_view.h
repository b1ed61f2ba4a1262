// The text area of the browser window: a widget that hands its paints and
// its input to its host (the CGopherFrame), which draws the lines shown and
// routes the input to the model.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

class QPainter;

namespace corvane {

// A display name as text: valid UTF-8 as UTF-8, anything else as Latin-1;
// control characters (NUL included) become U+FFFD so that nothing a server
// sends can disturb the drawing.
QString MenuLineText(std::string_view bytes);

// One line as a screen reader reads it.
struct AccessibleLine {
    QString name;        // the text drawn
    QString description; // its kind, in words
    bool staticText = false;
    QRect rect; // in the text area; empty when scrolled out of view
};

// What the text area hands to its host, and what it asks of it.
class MenuViewHost {
public:
    virtual ~MenuViewHost() = default;
    virtual void PaintArea(QPainter& painter, const QRect& update) = 0;
    virtual void AreaResized(int width, int height) = 0;
    virtual void AreaClicked(int x, int y) = 0;
    virtual void AreaDoubleClicked(int x, int y) = 0;
    virtual void AreaRightClicked() = 0;
    virtual void AreaMiddleClicked(int /*x*/, int /*y*/) {}
    // False when the key is not the host's.
    virtual bool AreaKeyPressed(int qtKey, const QString& text,
                                Qt::KeyboardModifiers modifiers) = 0;
    virtual void AreaWheel(int angleDelta) = 0;
    virtual void AreaFocusChanged(bool focused) = 0;

    // The menu drawn, for screen readers.
    virtual QString AccessibleMenuName() const = 0;
    virtual int AccessibleLineCount() const = 0;
    virtual AccessibleLine AccessibleLineAt(int line) const = 0;
    virtual int AccessibleSelectedLine() const = 0;
    // The line under a point of the text area, or -1.
    virtual int AccessibleLineUnder(const QPoint& point) const = 0;
};

// The client area of the CGopherFrame. It hosts the two scroll bars, the
// filler and the status strip as children.
class CGopherClientArea : public QWidget {
    Q_OBJECT
public:
    CGopherClientArea(MenuViewHost& host, QWidget* parent);
    const MenuViewHost& Host() const { return host_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MenuViewHost& host_;
};

} // namespace corvane
