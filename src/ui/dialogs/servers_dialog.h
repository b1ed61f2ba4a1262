// The Servers dialog: the lists of fast and slow servers and the speed of
// servers in neither; and Add a Server, which puts a name into one list.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvane {

class CGopherServersDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kFastServers = 707;
    static constexpr int kSlowServers = 708;
    static constexpr int kDefaultFast = 470;
    static constexpr int kDefaultSlow = 400;
    static constexpr int kAddFast = 709;
    static constexpr int kAddSlow = 710;
    static constexpr int kDelete = 711;
    static constexpr int kOkay = 1;
    static constexpr int kCancel = 2;

    explicit CGopherServersDialog(QWidget* parent = nullptr);

    // Add Fast / Add Slow.
    void AddServer(QListWidget* target);
    // Removes the selected entry; beeps when there is none.
    void DeleteSelected();
    // Okay: replaces [FastServers] and [SlowServers] whole with the lists
    // and the hosts that were not listed (those beyond the listing budget),
    // writes the default speed and closes.
    void WriteAndClose();

private:
    // A selection in one list clears the other's, so at most one has one.
    void SelectionChanged(QListWidget* changed, QListWidget* other);
    // Lists the keys of `section` that fit the listing budget; the others.
    std::vector<std::string> FillList(QListWidget* list, const char* section);
    void WriteList(const char* section, const QListWidget* list,
                   const std::vector<std::string>& unlisted);

    QListWidget* fast_ = nullptr;
    QListWidget* slow_ = nullptr;
    QRadioButton* defaultFast_ = nullptr;
    QRadioButton* defaultSlow_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::vector<std::string> unlistedFast_;
    std::vector<std::string> unlistedSlow_;
};

class CGopherAddServerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHostName = 701;
    static constexpr int kOkay = 1;
    static constexpr int kCancel = 2;

    // Okay adds the typed name to `target`; a name that is empty once its
    // blanks are trimmed adds nothing.
    CGopherAddServerDialog(QListWidget* target, QWidget* parent = nullptr);

    void AddAndClose();

private:
    QListWidget* target_;
};

void RunServersDialog(QWidget* parent);

} // namespace corvane
