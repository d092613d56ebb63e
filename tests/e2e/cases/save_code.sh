# `dump savecode` in one game, `import` in a new one: every saved field comes over (amounts beyond the double
# range and below it included), the store holds it, and the game it replaced is kept beside it. A code that is
# refused fails the line with the window's message and changes nothing.
source "$(dirname "$0")/../lib.sh"

cat >export.txt <<'SCRIPT'
until loaded
set money 1.5e400
set startCrit 0.30000000000000004
set rankId 9
set mission 12
set level 321
set maxHeroLevel 2553
set bossIndex 4
set bossHealth 1.7976931348623157e308
set backgroundId 2
set isTutorComplete true
set tanks.1.isOpen true
set tanks.1.lvlCrit 2553
set tanks.2.priceUpDamage 2.5e500
set tanks.2.priceUpCrit 5e-324
dump state
dump savecode
SCRIPT
play export export.txt
code=$(value export 2 /saveCode)
code=${code//\"/}

printf '%s\n' "until loaded" "set money 7" "import $code" "dump state" "restart" "until loaded" "dump state" \
    >import.txt
play import import.txt --store save.db
# Line 1 just after the import, line 2 after a restart: the game as the other one had it, and as the store keeps it.
same() { [[ $(value import "$1" "$2") == $(value export 1 "$2") ]] || fail "import line $1: $2 differs"; }
for line in 1 2; do
    for field in rankId money startHealth startDamage startCrit maxHeroLevel bossIndex bossDamage bossHealth \
        backgroundId level mission isTutorComplete upgradePoints; do
        same "$line" /gameData/$field
    done
    for tank in 0 1 2; do
        for field in id isOpen level health damage crit priceUpHealth priceUpDamage priceUpCrit lvlHealth \
            lvlDamage lvlCrit; do
            same "$line" /gameData/tanks/$tank/$field
        done
    done
done
[[ -f save-before-load.db ]] || fail "the game it replaced was not kept aside"

# A code with one character changed: exit 2 with the message, the store as it was.
bad="${code:0:20}$([[ ${code:20:1} == A ]] && echo B || echo A)${code:21}"
printf '%s\n' "until loaded" "import $bad" >bad.txt
run bad --headless --seed 1 --store save.db --script bad.txt
exits_with bad 2 "2: import: This save code is damaged: a character is wrong or missing."
printf '%s\n' "until loaded" "dump state" >after.txt
play after after.txt --store save.db
expect after 1 /gameData/level == 321
