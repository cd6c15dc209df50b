#include "flow/Quit.h"

#include "host/Application.h"
#include "host/Input.h"

namespace kw {

void Quit::Update() {
    if (Input::GetKeyDown("Escape")) Application::Quit();
}

KW_COMPONENT(Quit)

}  // namespace kw
