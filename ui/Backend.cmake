# The terminal back-end: the only code that talks to curses.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/InputDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputSequences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NcursesScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalCodes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalFrame.cpp
)
target_include_directories(ui PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_options(ui PRIVATE ${CURSES_CFLAGS})
target_link_libraries(ui PRIVATE ${CURSES_LIBRARIES})
