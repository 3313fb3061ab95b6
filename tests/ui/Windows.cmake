list(APPEND UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProgressLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LifetimeTest.cpp
)
