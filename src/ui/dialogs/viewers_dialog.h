// The Viewers dialog: edits the viewer table of CORVANE.INI one view type at
// a time.
#pragma once

#include <QDialog>

#include <string>

class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvane {

class CGopherViewersDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kViewTypes = 443;
    static constexpr int kViewer = 444;
    static constexpr int kDirectory = 720;
    static constexpr int kExtensions = 445;
    static constexpr int kDisabled = 446;
    static constexpr int kSlowWeight = 462;
    static constexpr int kFastWeight = 461;
    static constexpr int kBinary = 450;
    static constexpr int kAscii = 451;
    static constexpr int kUnix = 452;
    static constexpr int kAccept = 448;
    static constexpr int kUndo = 449;
    static constexpr int kDone = 2;
    static constexpr int kDetails = 447;

    explicit CGopherViewersDialog(QWidget* parent = nullptr);

    // Shows the stored values of the selected view type (selection change
    // and Undo).
    void ShowSelected();
    // Writes all seven values of the selected view type.
    void AcceptSelected();

private:
    QListWidgetItem* Selected() const;
    std::string Bytes(int id) const;
    void SetText(int id, const std::string& value);

    QListWidget* list_ = nullptr;
    QButtonGroup* transfer_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* undo_ = nullptr;
};

void RunViewersDialog(QWidget* parent);

} // namespace corvane
