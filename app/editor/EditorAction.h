#pragma once

#include <functional>

namespace editor {

// An edit a panel asks for while it draws. It runs once the frame's widgets are done, because every edit
// builds the World again and the panels still hold its objects until then; one runs per frame.
using EditorAction = std::function<void()>;
using Later = std::function<void(EditorAction)>;

} // namespace editor
