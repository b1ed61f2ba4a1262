// Menu text on a grid of character cells. In a fixed-pitch menu font every
// character takes whole cells: those the font lacks are drawn from a
// fixed-pitch fallback that has them (DejaVu Sans Mono, Unifont for braille,
// any other monospace family), sized to the cell and centred in it, so a
// braille plot lines up with the text around it.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <vector>

class QPainter;

namespace corvane {

class MenuText {
public:
    // The menu font; with a proportional one, text is drawn as it is.
    void SetFont(const QFont& font);
    const QFont& Font() const { return font_; }
    bool Gridded() const { return gridded_; }
    // The width of one cell (a fixed-pitch character's advance).
    qreal CellWidth() const { return cell_; }
    // Cells `text` takes (gridded), or its advance in cells rounded up.
    int Columns(const QString& text) const;
    // Draws `text` with its first cell at x; the painter's font is left as
    // the menu font.
    void Draw(QPainter& painter, qreal x, qreal baseline, const QString& text) const;
    // The family that draws `ucs4`: the menu font's, a fallback's, or empty
    // when none has it (the toolkit's own fallback then draws it).
    QString FamilyFor(char32_t ucs4) const;

private:
    struct Fallback {
        QString family;
        bool loaded = false;
        QFont font;
    };
    // Where a character comes from: -1 the menu font, -2 none, else the
    // fallback's index; and the cells it takes.
    struct Source {
        int font = -1;
        int cells = 1;
    };
    Source SourceOf(char32_t ucs4) const;
    void Load(Fallback& fallback) const;
    void ListFallbacks() const;

    QFont font_;
    bool gridded_ = false;
    qreal cell_ = 1;
    qreal ascent_ = 0;
    qreal descent_ = 0;
    mutable std::vector<Fallback> fallbacks_;
    mutable bool fallbacksListed_ = false;
    mutable QHash<char32_t, Source> sources_;
};

} // namespace corvane
