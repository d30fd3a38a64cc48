#pragma once

#include <QDialog>

namespace modulino {

// The scene in words, a line a piece, in a read-only text that the keyboard walks line by line.
class DescriptionDialog : public QDialog {
    Q_OBJECT
public:
    DescriptionDialog(const QString& title, const QString& text, QWidget* parent = nullptr);
};

} // namespace modulino
