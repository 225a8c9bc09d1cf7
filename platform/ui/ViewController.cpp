#include "ViewController.h"

#include "Application.h"
#include "InterfaceLoader.h"
#include "Window.h"
#include "platform/foundation/Log.h"

namespace platform {

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

ViewController::~ViewController() {
    // A screen still on show outlives its presenter only through the window; it must not
    // point back at a presenter that is gone.
    if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) view_ = std::make_shared<View>(Screen::mainBounds());
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    if (nibName_.empty()) {
        setView(std::make_shared<View>(Screen::mainBounds()));
        return;
    }
    setView(loadInterface(nibName_, *this));
}

void ViewController::unloadView() {
    // A view on show stays, as on the phone: only views off screen are given up.
    if (!view_ || view_->window() != nullptr) return;
    view_->removeFromSuperview();
    view_.reset();
    placedFrame_.reset();
    viewDidUnload();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller || controller.get() == this) return;
    if (presented_) {
        log(std::string(className()) + ": already presents " + presented_->className() + ", not presenting " +
            controller->className());
        return;
    }
    Window* window = Window::key();
    if (!window) {
        log(std::string(className()) + ": no window to present " + controller->className() + " on");
        return;
    }
    presented_ = controller;
    controller->presenting_ = this;
    window->pushModal(std::move(controller), animated);
}

void ViewController::dismissViewController(bool animated) {
    // Asked of the presented screen itself, the request goes to its presenter.
    if (!presented_) {
        if (presenting_) presenting_->dismissViewController(animated);
        return;
    }
    const std::shared_ptr<ViewController> child = presented_;
    if (Window* window = Window::key()) window->popModal(*child, animated);
    // The whole chain above this screen goes with it.
    for (ViewController* c = child.get(); c != nullptr;) {
        ViewController* next = c->presented_.get();
        c->presenting_ = nullptr;
        c->presented_.reset();
        c = next;
    }
    presented_.reset();
}

bool ViewController::connectOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    const auto it = outlets_.find(name);
    if (it == outlets_.end() || !view) return false;
    if (!it->second(view)) return false;
    view->setIdentifier(name);
    return true;
}

bool ViewController::performAction(const std::string& name, View* sender) {
    const auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    // The action may pop or dismiss this screen; it stays alive until the action returns.
    const auto self = weak_from_this().lock();
    const auto fn = it->second;
    fn(sender);
    return true;
}

} // namespace platform
