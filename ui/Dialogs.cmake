# Dialogs and their controls.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HistoryStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HotText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticText.cpp
)
