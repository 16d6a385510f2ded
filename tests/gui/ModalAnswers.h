// Answers the modal boxes and dialogs that a test's action opens, one answer per dialog in
// the order they appear, so that a test checks them instead of hanging in their event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

namespace vornlet::test {

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget& dialog)>;

    explicit ModalAnswers(std::vector<Answer> answers) : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveDialog(); });
        timer_.start();
    }

    // The texts of the message boxes met, in order; "<dialog>" for other dialogs.
    const std::vector<QString>& Seen() const { return seen_; }
    // Dialogs that came after the answers ran out; they were rejected.
    int Unexpected() const { return unexpected_; }

    static Answer Click(QMessageBox::StandardButton button) {
        return [button](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box != nullptr && box->button(button) != nullptr) {
                box->button(button)->click();
            } else {
                static_cast<QDialog&>(dialog).reject();
            }
        };
    }

    static Answer ChooseFile(const QString& path) {
        return [path](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (files == nullptr) {
                static_cast<QDialog&>(dialog).reject();
                return;
            }
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
        };
    }

    static Answer Cancel() {
        return [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); };
    }

private:
    void AnswerActiveDialog() {
        QWidget* active = QApplication::activeModalWidget();
        if (active == nullptr || active == last_.data())
            return;
        last_ = active;
        auto* box = qobject_cast<QMessageBox*>(active);
        seen_.push_back(box != nullptr ? box->text() : QStringLiteral("<dialog>"));
        if (next_ < answers_.size()) {
            answers_[next_++](*active);
        } else {
            ++unexpected_;
            if (auto* dialog = qobject_cast<QDialog*>(active))
                dialog->reject();
        }
    }

    std::vector<Answer> answers_;
    size_t next_ = 0;
    std::vector<QString> seen_;
    int unexpected_ = 0;
    QPointer<QWidget> last_;
    QTimer timer_;
};

}  // namespace vornlet::test
