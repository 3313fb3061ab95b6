# Windows, frames, scroll bars, the scroller, desktop, menus, status line and
# the application.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Background.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tiling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
)
