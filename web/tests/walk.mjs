// The whole story graph walked in the page, as engine_test walks it on the
// engine: every reachable state, every dead end pressed twice with its box,
// every way into GAME OVER followed by the restart, which must give the
// start-up window exactly; each closed box leaves the keyboard on the
// window. The states found must be the engine's own, each one as it is
// found: the walk is bounded by the engine's (itself bounded), and a page
// that makes a state of its own fails there, with the road it was on as a
// reader follows it, instead of running into the time limit.
// `press(page, id)` presses a button (a click, or a finger's tap) and
// `look(page, where)` checks the screen at every state and with every box
// open; `travel(page, road)`, if given, takes the page afresh along a road
// already walked (by default, pressing each button of it).
import assert from 'node:assert/strict';
import { screenOf, windowOf, shown, reference } from './browser.mjs';

const keyOf = (s) => JSON.stringify([s.visible, s.narrative, s.gameOverCaption, s.notes]);
// The engine's states, each as the page must show it.
const expected = new Map(reference.states.map((s) => [keyOf({
    ...s, narrative: s.narrative.map(shown), notes: s.notePage ? shown(s.notes) : null,
}), s]));
const captionOf = new Map(reference.controls.map((c) => [c.name, c.caption]));
const roadText = (road) => 'from the opening'
    + road.map((name, i) => `${i ? ' >' : ':'} ${i + 1} «${captionOf.get(name) ?? name}»`).join('');

export async function walkStory({ page, problems, reload }, press, look = async () => {}, travel = null) {
    const control = new Map(reference.controls.map((c) => [c.name, c]));

    // The open box's text, looked at and closed with OK; null for none.
    const closeBox = async (where) => {
        const text = await page.evaluate(() => {
            const box = document.getElementById('message');
            return box.open ? document.getElementById('message-text').textContent : null;
        });
        if (text !== null) {
            await look(page, `the box of ${where}`);
            await press(page, 'message-ok');
            assert.equal(await page.$eval('#message', (d) => d.open), false, `OK closes the box of ${where}`);
            // The keyboard is back on the window: never left on the closed
            // box, nor on nothing.
            assert.equal(await page.evaluate(() => {
                const focus = document.activeElement;
                return !focus || focus === document.body || focus.closest('#message') || focus.hidden
                    ? focus?.id || focus?.tagName || 'nothing' : 'the window';
            }), 'the window', `the focus once the box of ${where} is closed`);
        }
        return text;
    };
    const notesOf = async (where) => {
        await press(page, 'Button5');
        return closeBox(`"*" ${where}`);
    };
    const replay = async (road) => {
        await reload();
        if (travel)
            await travel(page, road);
        else {
            for (const name of road)
                await press(page, name);
        }
    };
    const stateHere = async (where) => ({ ...(await screenOf(page)), notes: await notesOf(where) });

    await reload();
    const startUpWindow = await windowOf(page);
    const found = new Map();   // state key -> state
    const queue = [[]];
    const deadEnds = new Set(), waysIntoGameOver = new Set();
    const startUp = keyOf(await stateHere('at the opening'));
    assert.ok(expected.has(startUp), 'start-up is not the engine\'s');
    found.set(startUp, { road: [] });
    while (queue.length) {
        const road = queue.shift();
        const where = roadText(road);
        await replay(road);
        await look(page, where);
        const here = await stateHere(where);
        assert.equal(here.boxOpen, false);
        assert.ok(here.narrative.length > 0, `an empty panel ${where}`);
        found.set(keyOf(here), { road, ...here });
        let moved = false;
        for (const name of here.visible) {
            if (moved)
                await replay(road);
            await press(page, name);
            const message = await closeBox(`${name}, ${where}`);
            if (message !== null) {
                // A dead end: its box, twice, and nothing else changes.
                await press(page, name);
                assert.equal(await closeBox(`${name}, ${where}`), message);
                assert.deepEqual(await stateHere(where), here, `${name}, ${where}`);
                assert.equal(message, shown(control.get(name).deadEnd ?? ''), name);
                deadEnds.add(name);
                continue;
            }
            moved = true;
            const next = [...road, name];
            const after = await stateHere(roadText(next));
            if (!found.has(keyOf(after))) {
                assert.ok(expected.has(keyOf(after)),
                    `a state the engine never shows, at step ${next.length} of the road ${roadText(next)}`);
                found.set(keyOf(after), null);
                queue.push(next);
            }
            if (after.visible.length === 1 && after.visible[0] === 'ButtonGameOver') {
                waysIntoGameOver.add(name);
                await press(page, 'ButtonGameOver');
                assert.deepEqual(await windowOf(page), startUpWindow, `restart after ${name}, ${where}`);
                assert.equal(await notesOf('after the restart'), shown(reference.states[0].notes));
                // And the story plays again from there.
                await press(page, 'Button2');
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
}
