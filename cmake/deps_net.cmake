# Libraries of the network commands: libcurl for HTTP(S), FTP, SMTP and POP3.
find_package(CURL REQUIRED)
target_link_libraries(sora_lib PUBLIC CURL::libcurl)
