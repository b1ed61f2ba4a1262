// The bar above the menu: Previous and Forward, Reload, the address field
// with the current item's gopher:// URL, and the find field.
#pragma once

#include <QLineEdit>
#include <QToolBar>

#include <functional>

class QAction;
class QLabel;

namespace corvane {

class FrameToolbar : public QToolBar {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> previous;
        std::function<void()> forward;
        std::function<void()> reload;
        std::function<void(const QString&)> openAddress;
        std::function<void(const QString&)> find;
        std::function<void()> leave; // Escape: back to the menu
    };
    FrameToolbar(QWidget* parent, Actions actions);

    QLineEdit* AddressField() const { return address_; }
    QLineEdit* FindField() const { return find_; }
    // The address shown while the user is not typing one.
    void ShowAddress(const QString& url);
    void SetForwardEnabled(bool on);
    void FocusAddress();
    void FocusFind();
    // "Not found" inside the find field, until the text is changed.
    void ShowNotFound(bool shown);
    bool NotFoundShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions actions_;
    QAction* forward_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLabel* notFound_ = nullptr;
    QString shown_;
};

} // namespace corvane
