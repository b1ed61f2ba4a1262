// Draws the lines of the menu shown and finds what a point of the text area
// hits. Lines come from the model's compact fields: drawing makes no full
// item, and each image is found once per reference.
#pragma once

#include "ui/menu_metrics.h"

#include <QString>

#include <string>
#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace corvane {

class BrowserState;
class MenuText;

// The name text drawn for a line (" Previous Menu ( ... )" for the line
// back).
QString LineLabel(const BrowserState& state, int line);
// The bytes the line back's label adds around the name (" Previous Menu ( "
// and " )"), in the user's language.
int PreviousLabelExtra();

// Paints the lines of `state` that `update` touches on `area`, whose text
// starts at `textX` and is drawn by `text`.
void PaintMenuLines(QPainter& painter, const QRect& update, const QWidget& area,
                    const BrowserState& state, const MenuMetrics& metrics, const MenuText& text,
                    int textX);

// Paints `lines` (a hint of what to do in an empty window) in the text
// colour, from the top of the text area.
void PaintAreaHint(QPainter& painter, const QWidget& area, const MenuMetrics& metrics,
                   const std::vector<std::string>& lines);

// What a point of the text area is over: a line's name, its type image, its
// Gopher+ marker, or the margin left of them.
enum class HitZone { Margin, Marker, Icon, Text };
struct MenuHit {
    int line = 0;
    HitZone zone = HitZone::Margin;
};
MenuHit HitTest(int x, int y, const MenuMetrics& metrics, int textX, int topLine);

} // namespace corvane
