#pragma once
// Looks at a laid-out screen as a person would and lists what is broken: visible
// children of one layout or positioner that overlap or stick out of it, controls that
// overlap one another, rows of texts that read right to left, texts cut off, spilling
// out of their box or shrunk below a readable size, and controls that an overlay (a
// banner or a band above the page) covers. GUI thread only.

#include <QRectF>
#include <QStringList>

class QQuickItem;

class LayoutInspector {
public:
    // Every fault under `root`, one line each; empty when the screen is sound.
    // `min_text_px`: the smallest pixel size a text may be shown at.
    static QStringList faults(QQuickItem* root, qreal min_text_px);
    // The controls under `root` that `overlay` lies over, one line each.
    static QStringList covered_controls(QQuickItem* overlay, QQuickItem* root);

    // Whether the item is seen at all: visible, not transparent, not empty.
    static bool shown(const QQuickItem* item);
    // The item's name for a message: its id or object name and those of its parents.
    static QString describe(const QQuickItem* item);
    static QRectF scene_rect(const QQuickItem* item);
    // The item of that object name in the item tree under `root` (root itself included)
    // nearest to it, breadth first; null when there is none or root is null. Pages,
    // popups and dialog buttons hang in the item tree, not always in the object tree.
    static QQuickItem* find(QQuickItem* root, const QString& name);
};
