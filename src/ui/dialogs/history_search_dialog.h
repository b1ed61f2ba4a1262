// Search History: a search field over the lasting history and the pages
// found, newest first, each with the line that matched; Enter opens one.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;

namespace corvane {

class HistoryStore;

class HistorySearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistorySearchDialog(QWidget* parent);
    ~HistorySearchDialog() override;

    void FocusSearch();
    QLineEdit* SearchField() const { return field_; }
    QTreeWidget* Hits() const { return hits_; }
    // Searches now for what the field holds.
    void Search();

signals:
    void OpenRequested(const QString& url, const QString& title);

private:
    void OpenCurrent();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* field_ = nullptr;
    QTreeWidget* hits_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* delay_ = nullptr;
    std::unique_ptr<HistoryStore> store_;
};

} // namespace corvane
