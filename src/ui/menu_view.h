// The text area of the browser window: the lines of the current menu, drawn,
// scrolled, hit-tested and selected by the CGopherFrame.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

namespace corvane {

class CGopherFrame;

// A display name as text: valid UTF-8 as UTF-8, anything else as Latin-1;
// control characters (NUL included) become U+FFFD so that nothing a server
// sends can disturb the drawing.
QString MenuLineText(std::string_view bytes);

// The client area of the CGopherFrame. It paints the menu lines itself and
// hosts the two scroll bars, the filler and the status strip as children.
class CGopherClientArea : public QWidget {
    Q_OBJECT
public:
    CGopherClientArea(CGopherFrame& frame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CGopherFrame& frame_;
};

} // namespace corvane
