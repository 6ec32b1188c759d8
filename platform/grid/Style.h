#pragma once
// Named styles of a grid: a font, a text colour, a background colour and a text-wrap switch.
//
// Every grid has "Normal", "Heading", "Footing", "Selected", "Caption", "HighlightRow",
// "EvenRow", "OddRow" and "Editor"; more can be added. A property that a style does not set is
// taken from its parent: "Caption" and "Footing" inherit from "Heading", the others from "Normal",
// and "Normal" from the grid's defaults. The grid's font is the "Normal" style's font. Names are
// matched without regard to case; an unknown name raises DaoError 3265.
//
// With alternating rows on, rows 0, 2, 4 ... take "EvenRow" and rows 1, 3, 5 ... "OddRow" over
// "Normal"; highlighted rows and selected columns take "Selected".

#include "grid/Layout.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <vector>

namespace grid {

class Grid;

class Style {
public:
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    QString Name() const { return m_spec.name; }
    QFont Font() const;
    void setFont(const QFont& font);
    QColor ForeColor() const;
    void setForeColor(const QColor& colour);
    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    bool WrapText() const;
    void setWrapText(bool wrap);
    // Alignment codes (Layout.h); alignGeneral when neither the style nor its parents set one.
    // The "Caption" style's aligns the caption bar, which centres its text for alignGeneral.
    int Alignment() const;
    void setAlignment(int alignment);
    // Forgets what this style sets, so it inherits everything again.
    void Reset();

    QString parentName() const;
    const StyleLayout& layout() const { return m_spec; }

private:
    friend class Styles;
    friend class Grid;
    Style(Grid* grid, const StyleLayout& item) : m_grid(grid), m_spec(item) {}
    void changed();

    Grid* m_grid;
    StyleLayout m_spec;
};

class Styles {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Style& operator[](int index) const { return Item(index); }
    Style& operator[](const QString& name) const { return Item(name); }
    Style& Item(int index) const;
    Style& Item(const QString& name) const;
    Style* find(const QString& name) const;
    // A new style of that name (or the existing one).
    Style& Add(const QString& name);

    static const QStringList& builtInNames();

private:
    friend class Grid;
    explicit Styles(Grid* grid);
    void resetAll();   // back to the built-in styles, none of them setting anything
    Grid* m_grid;
    std::vector<std::unique_ptr<Style>> m_items;
};

}  // namespace grid
