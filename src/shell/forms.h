#pragma once
// Every screen is a TForm. Screens are stacked in the program's one window (TFormHost), full
// size, the newest on top; the registry TFormManager lists the open ones in registration order.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

class QKeyEvent;
class QStackedLayout;

class TForm;

// A screen's form name, the key of its captions: its class name without the leading "T"
// (TFrmInvTranLotChangeStock: "FrmInvTranLotChangeStock").
QString FormNameOf(const QMetaObject& screenClass);
// True when the class declares Q_OBJECT itself, so that its staticMetaObject, and the form name
// taken from it, is its own and not its base's.
template <class T>
constexpr bool HasOwnMetaObject() {
  return std::is_same_v<decltype(&T::qt_metacall), int (T::*)(QMetaObject::Call, int, void**)>;
}

// True while the form is registered (open).
bool IsRegisteredForm(const TForm* form);

class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(const QString& formName);

  // Creates a screen, runs its FormCreate once construction is complete, and shows it on top,
  // without waiting for it.
  template <class TScreenClass, class... TArgs>
  static TScreenClass* Open(TArgs&&... args) {
    auto* form = new TScreenClass(std::forward<TArgs>(args)...);
    static_cast<TForm*>(form)->FormCreate();
    form->ShowForm();
    return form;
  }

  // Opens a child screen on top of this one (a list to pick from, a screen for one line). When
  // the child closes, for whatever reason (its pick, back, home, the back key), closed(child,
  // modal result) runs, but only while this screen is still open: a child closed by home after
  // its opener never starts work on a closed screen. The child is released after closed ran.
  template <class TChild, class... TArgs>
  TChild* OpenChild(std::function<void(TChild& child, int modalResult)> closed, TArgs&&... args) {
    static_assert(HasOwnMetaObject<TChild>(), "a screen declares Q_OBJECT: its form name is its class's");
    auto* child = new TChild(std::forward<TArgs>(args)...);
    QPointer<TForm> opener(this);
    child->OnClose = [opener, closed = std::move(closed)](TForm* sender, int modalResult) {
      if (opener && IsRegisteredForm(opener)) closed(static_cast<TChild&>(*sender), modalResult);
    };
    static_cast<TForm*>(child)->FormCreate();
    child->ShowForm();
    return child;
  }

  // The close notification of a child screen (TCloseFormEvent): sender and modal result, run when
  // it closes, after FormClose. A child that hands a choice back sets ModalResult (1) first.
  using TCloseFormEvent = std::function<void(TForm* sender, int modalResult)>;
  TCloseFormEvent OnClose;
  int ModalResult = 0;

  // Brings the screen to the front (FormShow the first time, then FormActivate).
  void ShowForm();
  // Hides the screen and runs FormClose; a closed screen is released.
  void CloseForm();

 protected:
  friend class TFormHost;
  virtual void FormCreate();
  virtual void FormShow() {}
  virtual void FormActivate();
  virtual void FormClose();
  // The release of the handheld's hardware back key, whichever control has the focus. The key is
  // taken for every screen so that it never closes the program's only window; a screen that
  // answers it does so here.
  virtual void FormKeyUp(QKeyEvent* event);
  // The login screen stays for the whole run; every other screen is released once closed.
  virtual bool ReleasedOnClose() const { return true; }
  // Frees a closed screen (later, from the event loop).
  virtual void Release();
  // Grid captions are looked up under the form name and prefix + grid name.
  virtual QString GridCaptionPrefix() const { return {}; }

 private:
  bool FShown = false;
};

class TFormManager {
 public:
  void RegisterForm(TForm* form);
  void UnregisterForm(TForm* form);
  QList<TForm*> GetActiveForms() const;
  bool IsRegistered(const TForm* form) const;
  // Shows every form whose name contains namePart and closes every other form, except the
  // login screen, in registration order.
  void ReturnToForm(const QString& namePart);

 private:
  QList<QPointer<TForm>> FForms;
};

TFormManager& FormManager();

// The program's window: 370 x 560, one screen visible at a time.
class TFormHost : public QWidget {
  Q_OBJECT
 public:
  static TFormHost& Instance();
  TForm* TopForm() const;

 protected:
  // Takes the back key for the screen in front.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TForm;
  TFormHost();
  void Raise(TForm* form);
  void Remove(TForm* form);
  void ActivateTop();

  QStackedLayout* FStack;
  QList<QPointer<TForm>> FZOrder;  // bottom first
};
