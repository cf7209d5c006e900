// The whole story graph walked in the page, as engine_test walks it on the
// engine: every reachable state, every dead end clicked twice with its box,
// every way into GAME OVER followed by the restart, which must give the
// start-up window exactly. The states found must be the engine's own, each
// one as it is found: the walk is bounded by the engine's (itself bounded),
// and a page that makes a state of its own fails there, with the road it was
// on as a reader follows it, instead of running into the time limit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, screenOf, windowOf, click, closeBox, notesOf, shown, reference } from './browser.mjs';

const keyOf = (s) => JSON.stringify([s.visible, s.narrative, s.gameOverCaption, s.notes]);
// The engine's states, each as the page must show it.
const expected = new Map(reference.states.map((s) => [keyOf({
    ...s, narrative: s.narrative.map(shown), notes: s.notePage ? shown(s.notes) : null,
}), s]));
const captionOf = new Map(reference.controls.map((c) => [c.name, c.caption]));
const roadText = (road) => 'from the opening'
    + road.map((name, i) => `${i ? ' >' : ':'} ${i + 1} «${captionOf.get(name) ?? name}»`).join('');

test('the page plays every state of the story, as the engine does', { timeout: 600_000 }, async () => {
    const browser = await launch();
    try {
        const { page, problems, reload } = await openGame(browser);
        const startUpWindow = await windowOf(page);
        const control = new Map(reference.controls.map((c) => [c.name, c]));

        const replay = async (road) => {
            await reload();
            for (const name of road)
                await click(page, name);
        };
        const stateHere = async () => ({ ...(await screenOf(page)), notes: await notesOf(page) });

        const found = new Map();   // state key -> state
        const queue = [[]];
        const deadEnds = new Set(), waysIntoGameOver = new Set();
        await reload();
        const startUp = keyOf(await stateHere());
        assert.ok(expected.has(startUp), 'start-up is not the engine\'s');
        found.set(startUp, { road: [] });
        while (queue.length) {
            const road = queue.shift();
            await replay(road);
            const here = await stateHere();
            assert.equal(here.boxOpen, false);
            assert.ok(here.narrative.length > 0, `an empty panel ${roadText(road)}`);
            found.set(keyOf(here), { road, ...here });
            let moved = false;
            for (const name of here.visible) {
                if (moved)
                    await replay(road);
                await click(page, name);
                const message = await closeBox(page);
                if (message !== null) {
                    // A dead end: its box, twice, and nothing else changes.
                    await click(page, name);
                    assert.equal(await closeBox(page), message);
                    assert.deepEqual(await stateHere(), here, `${name}, ${roadText(road)}`);
                    assert.equal(message, shown(control.get(name).deadEnd ?? ''), name);
                    deadEnds.add(name);
                    continue;
                }
                moved = true;
                const after = await stateHere();
                if (!found.has(keyOf(after))) {
                    const next = [...road, name];
                    assert.ok(expected.has(keyOf(after)),
                        `a state the engine never shows, at step ${next.length} of the road ${roadText(next)}`);
                    found.set(keyOf(after), null);
                    queue.push(next);
                }
                if (after.visible.length === 1 && after.visible[0] === 'ButtonGameOver') {
                    waysIntoGameOver.add(name);
                    await click(page, 'ButtonGameOver');
                    assert.deepEqual(await windowOf(page), startUpWindow,
                        `restart after ${name}, ${roadText(road)}`);
                    assert.equal(await notesOf(page), shown(reference.states[0].notes));
                    // And the story plays again from there.
                    await click(page, 'Button2');
                    assert.deepEqual((await screenOf(page)).visible,
                        reference.screens.find((s) => s.name === 'CellWake').buttons);
                }
            }
        }

        // The engine's states, no more and no fewer.
        assert.equal(found.size, expected.size);

        const screens = new Set();
        for (const state of found.values()) {
            const screen = reference.screens.find(
                (s) => JSON.stringify(s.buttons) === JSON.stringify(state.visible));
            if (screen)
                screens.add(screen.name);
        }
        assert.equal(screens.size, 38);
        assert.equal(waysIntoGameOver.size, 28);
        assert.deepEqual([...waysIntoGameOver].sort(),
            reference.controls.filter((c) => c.intoGameOver).map((c) => c.name).sort());
        assert.deepEqual([...deadEnds].sort(),
            reference.controls.filter((c) => c.deadEnd !== null).map((c) => c.name).sort());
        assert.deepEqual(problems, []);
    } finally {
        await browser.close();
    }
});
