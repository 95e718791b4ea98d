# Split a 1,600,000-line text into lines and join it again with commas, line
# by line as the script does.  Inside a function, so that CPython appends to
# the local text in place.
def main():
    whole = "abc,表ソ能予ポ申,あいうえお漢字\r\n" * 1600000
    result = ""
    for line in whole.split("\r\n")[:-1]:
        result += line
        result += ","
    print(len(result.encode("cp932")))


main()
