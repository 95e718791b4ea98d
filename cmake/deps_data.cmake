# Libraries of the data commands: OpenSSL's libcrypto for MD5 and RC2 (the
# legacy provider), zlib for CRC-32.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
target_link_libraries(sora_lib PUBLIC OpenSSL::Crypto ZLIB::ZLIB)
