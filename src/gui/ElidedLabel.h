// A one-line label that keeps its whole text but, when the text is wider
// than the label, paints only its end with an ellipsis in front (or its
// start, or both ends) and offers the whole text as a tooltip. The key
// page's labels use it: a collected sequence may run to 255 characters, far
// wider than the page.
#pragma once

#include <QLabel>

namespace velkard::gui {

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as painted: the whole text when it fits.
    QString shownText() const;
    // Which part gives way: the start (Qt::ElideLeft, at first), the
    // middle or the end.
    void setElideMode(Qt::TextElideMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Qt::TextElideMode mode_ = Qt::ElideLeft;
};

} // namespace velkard::gui
