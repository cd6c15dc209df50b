/*
 * Asks every frame whether Escape went down and then quits the application.
 */
#include "flow/Quit.h"

#include "host/core/Input.h"
#include "host/platform/Application.h"

namespace kw {

void Quit::Update() {
    if (Input::GetKeyDown("Escape")) Application::Quit();
}

KW_COMPONENT(Quit)

}  // namespace kw
