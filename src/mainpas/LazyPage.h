// A page of the main window that is built the first time it is needed: the
// first choice of its tab, or a handler of its own. The holder owns the
// page's form and what was set on the page before the form existed, so a
// value is set in one way whether the page is built or not.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace velkard::gui {

// Values is a struct of std::optional fields: those set are shown, the
// others leave the controls as they are.
template <class Form, class Values> class LazyPage
{
public:
    // setup builds the form's controls; show puts the values that are set
    // on them.
    LazyPage(std::function<void(Form&)> setup, std::function<void(Form&, const Values&)> show)
        : setup_(std::move(setup))
        , show_(std::move(show))
    { }

    bool built() const { return form_ != nullptr; }

    // The form, built now if it is not yet, with the values set so far.
    Form& form()
    {
        if (!form_) {
            form_ = std::make_unique<Form>();
            setup_(*form_);
            show_(*form_, std::exchange(values_, {}));
        }
        return *form_;
    }

    // Sets values of the page: shown at once on a page that is built; kept
    // until it is on one that is not, a later value over an earlier one.
    void set(const std::function<void(Values&)>& change)
    {
        if (!form_) {
            change(values_);
            return;
        }
        Values now;
        change(now);
        show_(*form_, now);
    }

private:
    std::function<void(Form&)> setup_;
    std::function<void(Form&, const Values&)> show_;
    std::unique_ptr<Form> form_;
    Values values_;
};

} // namespace velkard::gui
