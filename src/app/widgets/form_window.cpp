#include "app/widgets/form_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "app/main_window.h"
#include "platform/seams.h"

namespace app {

namespace {

std::vector<FormWindow*>& Windows() {
    static std::vector<FormWindow*> windows;
    return windows;
}


double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string ObjectName(const platform::Control& c) {
    return c.index < 0 ? c.name : c.name + "(" + std::to_string(c.index) + ")";
}

// Colours as the platform writes them (blue, green, red bytes); system colours (high bit set)
// keep the style's own.
std::optional<QColor> ColourOf(int32_t colour) {
    if (colour & 0x80000000) return std::nullopt;
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void SetColour(QWidget* widget, QPalette::ColorRole role, int32_t colour) {
    const auto c = ColourOf(colour);
    QPalette palette = widget->palette();
    palette.setColor(role, c ? *c : QApplication::palette(widget).color(role));
    widget->setPalette(palette);
    if (role == QPalette::Window) widget->setAutoFillBackground(c.has_value());
}

// The children of a tab page are placed as in the page's frame; the tab bar sits above them.
constexpr int32_t kPageLeftTwips = 60, kPageTopTwips = 300;

}  // namespace

int Pixels(int32_t twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0)); }
int32_t Twips(int pixels) { return static_cast<int32_t>(std::lround(pixels * 1440.0 / LogicalDpi())); }

FormWindow::FormWindow(platform::Form& form, std::function<void()> close_box, QWidget* parent)
    : QWidget(parent), form_(form), close_box_(std::move(close_box)) {
    setObjectName(Q(form.name));
    if (!close_box_) close_box_ = [this] { form_.Unload(); };
    bound_.resize(form.controls.size());
    for (size_t i = 0; i < form.controls.size(); ++i) bound_[i].control = i;
    for (size_t i = 0; i < form.controls.size(); ++i) Create(i);
    if (form.border == platform::BorderStyle::FixedDialog) setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    if (!form.control_box) setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (!form.min_button) setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (!form.max_button) setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    if (!form.show_in_taskbar) setWindowFlag(Qt::Tool);
    form.on_show_modal = [this](platform::Form&) { RunModal(); };
    form.on_refresh = [this](platform::Form&) {
        SyncFromModel();
        repaint();
    };
    Windows().push_back(this);
    SyncFromModel();
}

FormWindow::~FormWindow() {
    // The widgets go after this object: a focus leaving one as it goes must not reach a handler.
    for (const Bound& b : bound_) {
        if (!b.widget) continue;
        b.widget->blockSignals(true);
        b.widget->removeEventFilter(this);
    }
    std::erase(Windows(), this);
    form_.on_show_modal = nullptr;
    form_.on_refresh = nullptr;
    if (modal_loop_) modal_loop_->quit();
}

QWidget* FormWindow::Widget(const std::string& name, int index) const {
    for (const Bound& b : bound_)
        if (ControlAt(b.control).name == name && ControlAt(b.control).index == index) return b.widget;
    return nullptr;
}

QWidget* FormWindow::ContainerOf(const platform::Control& control, bool& on_tab_page) {
    on_tab_page = false;
    if (control.container.empty()) return this;
    for (size_t i = 0; i < form_.controls.size(); ++i) {
        const platform::Control& c = form_.controls[i];
        if (c.name != control.container) continue;
        if (c.kind == platform::ControlKind::TabControl) {
            Create(i);
            on_tab_page = true;
            const auto& pages = bound_[i].pages;
            const size_t page = static_cast<size_t>(std::max(control.container_index, 0));
            return page < pages.size() ? pages[page] : bound_[i].widget;
        }
        if (c.index == control.container_index) return Create(i);
    }
    return this;
}

QWidget* FormWindow::Create(size_t position) {
    Bound& bound = bound_[position];
    if (bound.widget) return bound.widget;
    const platform::Control& c = ControlAt(position);
    bool on_page = false;
    QWidget* parent = ContainerOf(c, on_page);
    QWidget* widget = nullptr;
    using K = platform::ControlKind;
    switch (c.kind) {
        case K::CommandButton: widget = new QPushButton(parent); break;
        case K::CheckBox: widget = new QCheckBox(parent); break;
        case K::OptionButton: {
            auto* option = new QRadioButton(parent);
            option->setAutoExclusive(false);  // the model keeps one chosen per group
            widget = option;
            break;
        }
        case K::TextBox:
            if (c.multi_line)
                widget = new QPlainTextEdit(parent);
            else
                widget = new QLineEdit(parent);
            break;
        case K::Label: {
            auto* label = new QLabel(parent);
            label->setWordWrap(!c.auto_size);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case K::ComboBox: widget = new QComboBox(parent); break;
        case K::ListBox: widget = new QListWidget(parent); break;
        case K::Frame: widget = new QGroupBox(parent); break;
        case K::TabControl: {
            auto* tabs = new QTabWidget(parent);
            for (const platform::Tab& tab : c.tabs) {
                auto* page = new QWidget;
                tabs->addTab(page, Q(tab.caption));
                bound.pages.push_back(page);
            }
            widget = tabs;
            break;
        }
        case K::Image: {
            auto* image = new QLabel(parent);
            image->setFrameShape(QFrame::Box);
            widget = image;
            break;
        }
        case K::Grid: widget = new QTableWidget(4, 4, parent); break;
    }
    widget->setObjectName(Q(ObjectName(c)));
    bound.widget = widget;
    bound.page_of = on_page ? parent : nullptr;
    Connect(position, widget);
    return widget;
}

void FormWindow::Connect(size_t position, QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, position] {
            Dispatch([&] { ControlAt(position).Click(); });
        });
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        connect(check, &QCheckBox::clicked, this, [this, position](bool on) {
            Dispatch([&] { ControlAt(position).SetValue(on ? 1 : 0); });
        });
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        connect(option, &QRadioButton::clicked, this, [this, position] {
            Dispatch([&] {
                platform::Control& c = ControlAt(position);
                if (c.value == 1) return;
                form_.Choose(c.name);
                if (c.on_change) c.on_change(c);
                c.Click();
            });
        });
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textEdited, this, [this, position](const QString& text) {
            Dispatch([&] { ControlAt(position).SetText(text.toStdString()); });
        });
        connect(line, &QLineEdit::editingFinished, this, [this, position, line] { Validate(position, line); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, [this, position, text] {
            if (!syncing_) ControlAt(position).SetText(text->toPlainText().toStdString());
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, position, combo](int entry) {
            if (syncing_) return;
            Dispatch([&] {
                platform::Control& c = ControlAt(position);
                c.list_index = entry;
                c.SetText(combo->itemText(entry).toStdString());
            });
        });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemChanged, this, [this, position](QListWidgetItem* item) {
            if (syncing_) return;
            ControlAt(position).SetItemChecked(item->text().toStdString(),
                                               item->checkState() == Qt::Checked);
        });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        connect(tabs, &QTabWidget::currentChanged, this, [this, position](int page) {
            if (!syncing_ && page >= 0) ControlAt(position).current_tab = page;
        });
    }
    // Clicks and double-clicks on labels and frames reach the model through the filter.
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget)) {
        widget->setProperty("corvantixControl", static_cast<qulonglong>(position));
        widget->installEventFilter(this);
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    const QVariant position = watched->property("corvantixControl");
    if (position.isValid() && event->type() == QEvent::MouseButtonDblClick) {
        Dispatch([&] { ControlAt(position.toULongLong()).DblClick(); });
        return true;
    }
    if (position.isValid() && event->type() == QEvent::MouseButtonRelease)
        Dispatch([&] { ControlAt(position.toULongLong()).Click(); });
    return QWidget::eventFilter(watched, event);
}

void FormWindow::Validate(size_t position, QWidget* widget) {
    if (validating_ || syncing_ || !widget->isVisible()) return;
    // A control that causes no validation (End) takes the focus without checking the entry.
    if (QWidget* next = QApplication::focusWidget(); next && next != widget) {
        for (const Bound& b : bound_)
            if (b.widget == next && !ControlAt(b.control).causes_validation) return;
    }
    validating_ = true;
    bool accepted = true;
    Dispatch([&] { accepted = ControlAt(position).Validate(); });
    validating_ = false;
    if (!accepted) QTimer::singleShot(0, widget, [widget] { widget->setFocus(); });
}

void FormWindow::SyncControl(const Bound& bound) {
    platform::Control& c = ControlAt(bound.control);
    QWidget* w = bound.widget;
    const platform::Geometry& g = c.geometry;
    const int32_t left = bound.page_of ? g.left - kPageLeftTwips : g.left;
    const int32_t top = bound.page_of ? g.top - kPageTopTwips : g.top;
    w->setGeometry(Pixels(left), Pixels(top), Pixels(g.width), Pixels(g.height));
    QFont font = QApplication::font();
    font.setPointSizeF(c.font.size);
    font.setBold(c.font.bold);
    w->setFont(font);
    w->setToolTip(Q(c.tool_tip));
    w->setEnabled(c.enabled);
    SetColour(w, QPalette::WindowText, c.fore_color);
    const QString caption = Q(c.caption);
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(caption);
        button->setDefault(c.default_button);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setText(caption);
        check->setChecked(c.value == 1);
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        option->setText(caption);
        option->setChecked(c.value == 1);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (line->text() != Q(c.text)) line->setText(Q(c.text));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        if (text->toPlainText() != Q(c.text)) text->setPlainText(Q(c.text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(Q(c.text.empty() ? c.caption : c.text));
        label->setAlignment(c.alignment == platform::Alignment::Centre  ? Qt::AlignHCenter
                            : c.alignment == platform::Alignment::Right ? Qt::AlignRight
                                                                        : Qt::AlignLeft);
        if (c.auto_size) label->adjustSize();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (const std::string& item : c.items) items << Q(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(items.indexOf(Q(c.text)));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (list->count() != static_cast<int>(c.items.size())) {
            list->clear();
            for (const std::string& item : c.items) list->addItem(Q(item));
        }
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (c.style == 1) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(c.checked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
            }
        }
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        frame->setTitle(caption);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            tabs->setTabText(static_cast<int>(i), Q(c.tabs[i].caption));
            tabs->setTabVisible(static_cast<int>(i), c.tabs[i].visible);
        }
        tabs->setCurrentIndex(c.current_tab);
    }
    w->setVisible(c.visible);
}

void FormWindow::SyncFromModel() {
    syncing_ = true;
    setWindowTitle(Q(form_.caption));
    SetColour(this, QPalette::Window, form_.back_color);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != form_.top_most) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, form_.top_most);  // hides the window
        if (shown) show();
    }
    for (const Bound& bound : bound_) {
        QSignalBlocker quiet(bound.widget);
        SyncControl(bound);
    }
    const platform::Geometry& g = form_.geometry;
    if (form_.start_position == platform::StartPosition::Manual) move(Pixels(g.left), Pixels(g.top));
    resize(Pixels(g.width), Pixels(g.height));
    if (form_.start_position == platform::StartPosition::CentreScreen && QGuiApplication::primaryScreen())
        move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
    setVisible(form_.loaded && form_.visible);
    syncing_ = false;
    if (after_sync_) after_sync_();
    if (!form_.visible && modal_loop_) modal_loop_->quit();
}

void FormWindow::RunModal() {
    QEventLoop loop;
    modal_loop_ = &loop;
    setWindowModality(Qt::ApplicationModal);
    SyncAllForms();
    if (form_.visible) loop.exec();
    modal_loop_ = nullptr;
    setWindowModality(Qt::NonModal);
    SyncAllForms();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();  // the model decides whether the window goes
    Dispatch(close_box_);
}

void FormWindow::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const platform::ProgramEnded& ended) {
        EndedInAnEvent() = ended;  // only a test's process control returns here
    } catch (const std::exception& failure) {
        // No handler of the program took it; the user is told rather than the program stopped.
        platform::boxes().Show({failure.what(), platform::box::Critical, std::nullopt});
    }
    SyncAllForms();
}

std::optional<platform::ProgramEnded>& EndedInAnEvent() {
    static std::optional<platform::ProgramEnded> ended;
    return ended;
}

void AfterMainWindowSync(FormWindow& main) {
    // Expand shares Save Settings' row in the compressed strip; it lies on top so it takes clicks.
    if (QWidget* expand = main.Widget("cmdExpand")) expand->raise();
    std::string& focus = mainWindow().FocusTo;
    if (focus.empty()) return;
    if (QWidget* target = main.Widget(focus)) target->setFocus();
    focus.clear();
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window the user dragged keeps its new place in the model (Save Settings records it).
    if (!syncing_ && form_.start_position == platform::StartPosition::Manual) {
        form_.geometry.left = Twips(pos().x());
        form_.geometry.top = Twips(pos().y());
    }
}

void SyncAllForms() {
    for (FormWindow* window : Windows()) window->SyncFromModel();
}


}  // namespace app
