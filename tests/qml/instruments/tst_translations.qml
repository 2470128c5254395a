import QtQuick 2.15
import QtQuick.Extras 1.4
import QtTest 1.15
import Components 1.0

// The instruments' texts in Russian come from the translation contexts of their files.
TestCase {
    id: test
    name: "InstrumentTexts"
    when: windowShown
    visible: true
    width: 700
    height: 500

    Component {
        id: tension_component
        CircularGauge { width: 400; height: 300; minimumValue: -20; maximumValue: 20; style: KoGaugeStyleTension { labelStepSize: 5 } }
    }
    Component {
        id: speed_component
        CircularGauge { width: 300; height: 300; maximumValue: 10; style: KoGaugeStyleSpeed { labelStepSize: 1; tickmarkStepSize: 1 } }
    }
    Component {
        id: bar_component
        KoHorDifferenceBar { width: 500; height: 120 }
    }
    Component {
        id: positions_component
        KoPositionsLabel { width: 300; height: 50 }
    }
    Component {
        id: tank_component
        TankBar { width: 140; height: 400 }
    }

    function texts_in(item, found) {
        found = found || []
        if (item.text_si !== undefined)
            found.push(item.text_si)
        else if (item.text !== undefined && item.font !== undefined && item.visible)
            found.push(item.text)
        else if (item.txt !== undefined)
            found.push(item.txt)
        for (var i = 0; i < item.children.length; ++i)
            texts_in(item.children[i], found)
        return found
    }

    function cleanup() {
        data_settings.change_language("English")
    }

    function test_russian_texts_data() {
        return [
            { tag: "tension gauge", component: tension_component, texts: ["Разность\nНатяжения", "тонн", "т"] },
            { tag: "speed gauge", component: speed_component, texts: ["Скорость", "уз"] },
            { tag: "length difference bar", component: bar_component, texts: ["Разность Длины", "метры", "15 м"] },
            { tag: "positions label", component: positions_component, texts: ["ШРТ", "ДГТ"] },
            { tag: "tank", component: tank_component, texts: [" т"] },
        ]
    }

    function test_russian_texts(data) {
        data_settings.change_language("Русский")
        var item = createTemporaryObject(data.component, test)
        var found = []
        tryVerify(function () {
            found = texts_in(item)
            return data.texts.every(function (t) { return found.indexOf(t) >= 0 })
        }, 2000, JSON.stringify(found))
    }
}
