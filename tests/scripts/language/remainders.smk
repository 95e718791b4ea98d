※ The remainder cuts both sides' fractions and keeps the dividend's sign, also past 32 bits.
(7.9%2)を言う。(-7.9%2)を言う。(7%2.5)を言う。(5000000000%3)を言う。(-5000000000%7)を言う。(2147483648%10)を言う。(-2147483648%-1)を言う。(-2147483648%3)を言う。(7%-2147483649)を言う。
