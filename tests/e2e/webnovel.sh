# SPDX-License-Identifier: GPL-3.0-or-later
# A Chinese web novel as readers download them, for end-to-end tests: GB18030, a title and an
# author line at the top, each chapter headed "第五章 山门" on a line of its own with no blank
# line about it, each paragraph a line indented with two ideographic spaces, most of them about
# as long as one another, as a book wrapped by hand would have its lines. Source this file.

# The Chinese numeral of 1 to 99: 一, 十, 十二, 二十, 九十九.
e2e_chinese_numeral() {
    local digits=(零 一 二 三 四 五 六 七 八 九)
    local tens=$(($1 / 10)) units=$(($1 % 10)) written=""
    if ((tens > 1)); then written+=${digits[tens]}; fi
    if ((tens > 0)); then written+="十"; fi
    if ((units > 0 || tens == 0)); then written+=${digits[units]}; fi
    printf '%s' "$written"
}

# e2e_write_web_novel FILE CHAPTERS: writes the novel of that many chapters (at most 99) to
# FILE in GB18030, with CR LF line ends, and beside it FILE.utf8, the same text in UTF-8 with LF.
e2e_write_web_novel() {
    local file=$1 chapters=$2 chapter paragraph
    {
        printf '《山门问道》\n作者：青石\n'
        for ((chapter = 1; chapter <= chapters; chapter++)); do
            printf '第%s章 山门%s\n' "$(e2e_chinese_numeral "$chapter")" "$chapter"
            for ((paragraph = 1; paragraph <= 40; paragraph++)); do
                printf '　　雨停之后，他转身走进了院子，看见师兄正站在石阶上等他，这是第%s段。\n' \
                    "$paragraph"
                printf '　　“你回来了！”\n'
            done
        done
    } >"$file.utf8"
    sed 's/$/\r/' "$file.utf8" | iconv -f UTF-8 -t GB18030 >"$file"
}

# e2e_web_novel_heading FILE N: where chapter N's heading starts, as the settings file counts
# (every line break two units), in a novel e2e_write_web_novel wrote.
e2e_web_novel_heading() {
    local line
    line=$(grep -n "^第$(e2e_chinese_numeral "$2")章 " "$1.utf8" | head -n 1 | cut -d: -f1)
    [ -n "$line" ] || return 1
    # Every character of the novel is one UTF-16 unit; each line break before the heading counts
    # two.
    echo $(($(head -n $((line - 1)) "$1.utf8" | LC_ALL=C.UTF-8 wc -m) + line - 1))
}
