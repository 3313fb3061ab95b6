# Dialogs and their controls. The file dialog lists directories through the
# platform layer.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/History.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HistoryStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HotText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListViewer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticText.cpp
)
target_link_libraries(ui PUBLIC platform)
