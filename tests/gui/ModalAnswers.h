// Answers the modal boxes and dialogs that a test's action opens, one answer per dialog in
// the order they appear, so that a test checks them instead of hanging in their event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace vornlet::test {

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget& dialog)>;

    explicit ModalAnswers(std::vector<Answer> answers) : ModalAnswers(std::move(answers), false) {}
    ~ModalAnswers() {
        if (!guard_)
            --Answering();
    }

    // Rejects every dialog that no other ModalAnswers expects, so that a test that meets an
    // unexpected box fails instead of hanging.
    static std::unique_ptr<ModalAnswers> Guard() {
        return std::unique_ptr<ModalAnswers>(new ModalAnswers({}, true));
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
            // selectFile leaves the name field alone once that field has the focus, and the
            // dialog then ignores its accept: the path is typed into the field as a user would.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog*>(files)->accept();
        };
    }

    static Answer Cancel() {
        return [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); };
    }

private:
    ModalAnswers(std::vector<Answer> answers, bool guard)
        : answers_(std::move(answers)), guard_(guard) {
        if (!guard_)
            ++Answering();
        timer_.setInterval(guard_ ? 50 : 5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveDialog(); });
        timer_.start();
    }

    static int& Answering() {
        static int count = 0;
        return count;
    }

    void AnswerActiveDialog() {
        if (guard_ && Answering() > 0)
            return;
        QWidget* active = QApplication::activeModalWidget();
        if (active == nullptr)
            return;
        if (active == last_.data()) {
            // An answer that did not close its dialog (a file dialog still reading its folder
            // on a loaded machine ignores the accept) is given again every 100 ms, so the test
            // goes on instead of waiting in the dialog's loop for ever.
            if (++ticksOnLast_ % 20 == 0 && given_)
                given_(*active);
            return;
        }
        last_ = active;
        ticksOnLast_ = 0;
        auto* box = qobject_cast<QMessageBox*>(active);
        seen_.push_back(box != nullptr ? box->text() : QStringLiteral("<dialog>"));
        if (next_ < answers_.size()) {
            given_ = answers_[next_++];
        } else {
            ++unexpected_;
            given_ = [](QWidget& widget) {
                if (auto* dialog = qobject_cast<QDialog*>(&widget))
                    dialog->reject();
            };
        }
        given_(*active);
    }

    std::vector<Answer> answers_;
    bool guard_;
    size_t next_ = 0;
    std::vector<QString> seen_;
    int unexpected_ = 0;
    QPointer<QWidget> last_;
    Answer given_;  // the answer given to last_
    int ticksOnLast_ = 0;
    QTimer timer_;
};

}  // namespace vornlet::test
