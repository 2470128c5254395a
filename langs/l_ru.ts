<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AlarmMonitor</name>
    <message>
        <source>Alarm sound %1 cannot be played</source>
        <translation>Звук тревоги %1 не воспроизводится</translation>
    </message>
    <message>
        <source>Alarm sound &quot;%1&quot; is not one of alarm1.wav to alarm6.wav; %2 is played</source>
        <translation>Звук тревоги «%1» не из alarm1.wav … alarm6.wav; звучит %2</translation>
    </message>
    <message>
        <source>Alarm sound %1 is missing</source>
        <translation>Нет звука тревоги %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Korvel KORV ver.: </source>
        <translation>Корвел КОРВ версия: </translation>
    </message>
    <message>
        <source>, build date: </source>
        <translation>, дата сборки: </translation>
    </message>
</context>
<context>
    <name>Port</name>
    <message>
        <source>Waiting pause port activated...</source>
        <translation>Пайуза...</translation>
    </message>
    <message>
        <source>&lt; Raw </source>
        <translation>&lt; ДТ</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>Can't initialize port object.</source>
        <translation>Не удалось инициализировать порт.</translation>
    </message>
    <message>
        <source>Port closed.</source>
        <translation>Порт закрыт.</translation>
    </message>
    <message>
        <source>Try port opening...</source>
        <translation>Попытка открытия порта...</translation>
    </message>
    <message>
        <source>Error open port: </source>
        <translation>Ошибка открытия порта: </translation>
    </message>
    <message>
        <source>Port opened successful.</source>
        <translation>Порт открыт успешно.</translation>
    </message>
    <message>
        <source>Port write error: </source>
        <translation>Ошибка записи в порт: </translation>
    </message>
    <message>
        <source>Port read error: </source>
        <translation>Ошибка чтение порта: </translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>Serial port not choosed</source>
        <translation>Не выбран последовательный порт</translation>
    </message>
    <message>
        <source>Error open serial port: </source>
        <translation>Ошибка открытия послед. порта: </translation>
    </message>
    <message>
        <source>Not found or busy Serial port: </source>
        <translation>Порт не найден или занят другой программой: </translation>
    </message>
    <message>
        <source>Port is unavailable:</source>
        <translation>Порт недоступен:</translation>
    </message>
    <message>
        <source>Port not found:</source>
        <translation>Порт не найден:</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Последовательный порт</translation>
    </message>
</context>
<context>
    <name>UdpPort</name>
    <message>
        <source>Error binding udp socket</source>
        <translation>Ошибка привязки udp сокета</translation>
    </message>
    <message>
        <source>Error write data to udp socket</source>
        <translation>Ошибка записи в udp сокет</translation>
    </message>
    <message>
        <source>Error read data from udp socket</source>
        <translation>Ошибка чтения из udp сокета</translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation>UDP порт</translation>
    </message>
</context>
<context>
    <name>TcpPort</name>
    <message>
        <source>TCP Client Port</source>
        <translation>TCP Клиент</translation>
    </message>
</context>
<context>
    <name>TcpServerPort</name>
    <message>
        <source>Server initialization error on port: </source>
        <translation>Ошибка инициализации сервера на порту: </translation>
    </message>
    <message>
        <source>TCP Server Port</source>
        <translation>TCP Сервер</translation>
    </message>
</context>
<context>
    <name>SynchroTcpServer</name>
    <message>
        <source>Incoming connection...</source>
        <translation>Входящее соединение...</translation>
    </message>
    <message>
        <source>Added connection: </source>
        <translation>Добавлено соединение: </translation>
    </message>
    <message>
        <source>Removed client: </source>
        <translation>Клиент удален: </translation>
    </message>
</context>
<context>
    <name>TensionDevice</name>
    <message>
        <source>No data available</source>
        <translation>Нет данных от БК</translation>
    </message>
</context>
</TS>
